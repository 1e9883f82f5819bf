/*
 * Searches a node tree for the first widget that passes a test, and offers that search by name, by
 * tag and by name plus kind. All the public methods end up in the one recursive walk, seek.
 */
#include "engine/ui/Helper.h"

#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

#include <functional>

namespace engine {

namespace {

Widget* seek(Node* node, const std::function<bool(const Widget&)>& matches) {
    if (node == nullptr) {
        return nullptr;
    }
    // Plain nodes fail the cast but their children are still searched below.
    if (auto* widget = dynamic_cast<Widget*>(node); widget != nullptr && matches(*widget)) {
        return widget;
    }
    for (Node* child : node->getChildren()) {
        // The first hit ends the whole walk, so a deep match under an early child beats a shallow
        // one under a later child.
        if (Widget* found = seek(child, matches)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

Widget* Helper::seekWidgetByName(Node* root, const std::string& name) {
    // Otherwise this would match the first widget whose name is empty.
    if (name.empty()) {
        return nullptr;
    }
    return seek(root, [&name](const Widget& widget) { return widget.getName() == name; });
}

Widget* Helper::seekWidgetByTag(Node* root, uint32_t tag) {
    // Otherwise a widget still carrying this value would match.
    if (tag == Node::INVALID_TAG) {
        return nullptr;
    }
    return seek(root, [tag](const Widget& widget) { return widget.getTag() == tag; });
}

Button* Helper::seekButtonByName(Node* root, const std::string& name) {
    // The kind is checked after the search: if a Text named "ok" comes before a Button named "ok",
    // the result is null.
    return seekByName<Button>(root, name);
}

CheckBox* Helper::seekCheckBoxByName(Node* root, const std::string& name) {
    return seekByName<CheckBox>(root, name);
}

ScrollView* Helper::seekScrollViewByName(Node* root, const std::string& name) {
    return seekByName<ScrollView>(root, name);
}

ImageView* Helper::seekImageViewByName(Node* root, const std::string& name) {
    return seekByName<ImageView>(root, name);
}

Text* Helper::seekTextByName(Node* root, const std::string& name) {
    return seekByName<Text>(root, name);
}

Layout* Helper::seekLayoutByName(Node* root, const std::string& name) {
    return seekByName<Layout>(root, name);
}

} // namespace engine
