#pragma once

#include <cstdint>
#include <string>

namespace engine {

class Button;
class CheckBox;
class ImageView;
class Layout;
class Node;
class ScrollView;
class Text;
class Widget;

// Finds widgets in a tree.
class Helper {
public:
    // The first widget with the name, depth first, children in insertion order, the root itself
    // first; plain nodes on the way are searched too. An empty name finds nothing.
    static Widget* seekWidgetByName(Node* root, const std::string& name);
    // The same walk by tag.
    static Widget* seekWidgetByTag(Node* root, uint32_t tag);

    // The widget seekWidgetByName finds, when it is of the kind; null otherwise.
    template <class T> static T* seekByName(Node* root, const std::string& name) {
        return dynamic_cast<T*>(seekWidgetByName(root, name));
    }
    static Button* seekButtonByName(Node* root, const std::string& name);
    static CheckBox* seekCheckBoxByName(Node* root, const std::string& name);
    static ScrollView* seekScrollViewByName(Node* root, const std::string& name);
    static ImageView* seekImageViewByName(Node* root, const std::string& name);
    static Text* seekTextByName(Node* root, const std::string& name);
    static Layout* seekLayoutByName(Node* root, const std::string& name);
};

} // namespace engine
