/*
 * Builds a widget tree from JSON text and rejects the whole text on the first fault. The text is
 * parsed, its top level and version are checked, and readWidget then creates each widget, checks
 * its keys, applies them in a fixed order and calls itself for the children. A path such as
 * root.children[2].size is passed down, so that an error can name the spot. Faults travel as
 * exceptions up to widgetFromString, which logs them and returns null. A new kind needs a key set,
 * a branch in makeWidget and a branch in readKindKeys.
 */
#include "engine/ui/LayoutReader.h"

#include "engine/base/ContentError.h"
#include "engine/base/FileUtils.h"
#include "engine/base/JsonFields.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutParameter.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

#include <array>
#include <limits>
#include <optional>
#include <set>

namespace engine {

namespace {

using Json = JsonFields::Json;

constexpr const char* kTag = "LayoutReader";
// Compared for equality, so a file with a lower or a higher number is refused.
constexpr int kFormatVersion = 1;
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

// Marked noreturn so that functions with a result, such as readAlign and makeWidget, can end in it
// without a return.
[[noreturn]] void fail(const std::string& where, const std::string& message) {
    ContentError::raise(where, message);
}

// The keys every kind takes, and those of each kind on top.
const std::set<std::string>& commonKeys() {
    // Being listed here only makes a key acceptable. The code that applies it is separate, in
    // readWidget or, for "z", in whoever places the widget.
    static const std::set<std::string> keys = {"kind",
                                               "name",
                                               "tag",
                                               "position",
                                               "anchor",
                                               "size",
                                               "scale",
                                               "rotation",
                                               "visible",
                                               "z",
                                               "opacity",
                                               "color",
                                               "enabled",
                                               "touchEnabled",
                                               "swallowTouches",
                                               "layoutParameter",
                                               "children"};
    return keys;
}

const std::set<std::string> kLayoutKeys = {"layoutType", "backgroundColor", "backgroundImage", "clipping"};
// Comes on top of the layout keys, since a scroll view is read as a layout too.
const std::set<std::string> kScrollViewKeys = {"direction", "innerSize", "bounce", "inertia"};
const std::set<std::string> kButtonKeys = {"normal", "pressed", "disabled"};
const std::set<std::string> kCheckBoxKeys = {"background",         "backgroundPressed", "cross",
                                             "backgroundDisabled", "crossDisabled",     "selected"};
const std::set<std::string> kImageViewKeys = {"image"};
const std::set<std::string> kTextKeys = {"text", "fontName", "fontSize", "textColor"};

// Callers take null to mean that the key is absent, and then leave the widget's present value
// alone.
const Json* find(const Json& object, const char* key) {
    return JsonFields::member(object, key);
}

// Callers often pass the widget's current value as the fallback, so a missing key keeps the
// default of that kind.
bool readBool(const Json& object, const char* key, bool fallback, const std::string& where) {
    return JsonFields::boolean(object, key, fallback, where);
}

std::string readString(const Json& object, const char* key, const std::string& where) {
    return JsonFields::string(object, key, where);
}

// Reads x and then y, or width and then height: a size of [120, 40] is 120 wide and 40 high.
Vec2 readPair(const Json& value, const std::string& where) {
    const auto numbers = JsonFields::toFloats<2>(value, where);
    return {numbers[0], numbers[1]};
}

RelativeAlign readAlign(const Json& value, const std::string& where) {
    static const std::pair<const char*, RelativeAlign> names[] = {
        {"none", RelativeAlign::NONE},
        {"topLeft", RelativeAlign::PARENT_TOP_LEFT},
        {"topCenter", RelativeAlign::PARENT_TOP_CENTER},
        {"topRight", RelativeAlign::PARENT_TOP_RIGHT},
        {"leftCenter", RelativeAlign::PARENT_LEFT_CENTER},
        {"center", RelativeAlign::CENTER_IN_PARENT},
        {"rightCenter", RelativeAlign::PARENT_RIGHT_CENTER},
        {"bottomLeft", RelativeAlign::PARENT_BOTTOM_LEFT},
        {"bottomCenter", RelativeAlign::PARENT_BOTTOM_CENTER},
        {"bottomRight", RelativeAlign::PARENT_BOTTOM_RIGHT},
    };
    // A value that isn't a string turns into an empty name, which matches no entry and ends in the
    // same error as a misspelt one. The match is exact, including case.
    const std::string name = value.is_string() ? value.get<std::string>() : std::string();
    for (const auto& [known, align] : names) {
        if (name == known) {
            return align;
        }
    }
    fail(where, "unknown alignment \"" + name + "\"");
}

// Loops over the keys that are present instead of asking for known ones, so an unknown key is
// caught in the same pass. Sides and alignment that aren't given keep their defaults: {"margin":
// {"left": 8}} changes the left margin alone and leaves the alignment at NONE.
LayoutParameter* readLayoutParameter(const Json& value, const std::string& where) {
    if (!value.is_object()) {
        fail(where, "expected an object");
    }
    Margin margin;
    RelativeAlign align = RelativeAlign::NONE;
    for (const auto& [key, item] : value.items()) {
        const std::string here = where + "." + key;
        if (key == "align") {
            align = readAlign(item, here);
        } else if (key == "margin") {
            if (!item.is_object()) {
                fail(here, "expected an object");
            }
            for (const auto& [side, amount] : item.items()) {
                const std::string at = here + "." + side;
                if (side == "left") {
                    margin.left = JsonFields::toFloat(amount, at);
                } else if (side == "top") {
                    margin.top = JsonFields::toFloat(amount, at);
                } else if (side == "right") {
                    margin.right = JsonFields::toFloat(amount, at);
                } else if (side == "bottom") {
                    margin.bottom = JsonFields::toFloat(amount, at);
                } else {
                    fail(at, "unknown margin side");
                }
            }
        } else {
            fail(here, "unknown key");
        }
    }
    return LayoutParameter::create(margin, align);
}

// Creates the widget and reports, through the two pointers, which keys its kind takes beyond the
// common ones. The pointers refer to the constant sets above and aren't owned by the caller.
Widget* makeWidget(const std::string& kind, const std::string& where, const std::set<std::string>*& extraKeys,
                   const std::set<std::string>*& moreKeys) {
    // Cleared first, so a plain Widget, which has no keys of its own, returns with both null.
    extraKeys = nullptr;
    moreKeys = nullptr;
    if (kind == "Widget") {
        return Widget::create();
    }
    if (kind == "Layout") {
        extraKeys = &kLayoutKeys;
        return Layout::create();
    }
    if (kind == "ScrollView") {
        extraKeys = &kLayoutKeys;
        moreKeys = &kScrollViewKeys;
        return ScrollView::create();
    }
    if (kind == "Button") {
        extraKeys = &kButtonKeys;
        return Button::create();
    }
    if (kind == "CheckBox") {
        extraKeys = &kCheckBoxKeys;
        return CheckBox::create();
    }
    if (kind == "ImageView") {
        extraKeys = &kImageViewKeys;
        return ImageView::create();
    }
    if (kind == "Text") {
        extraKeys = &kTextKeys;
        return Text::create();
    }
    fail(where + ".kind", "unknown kind \"" + kind + "\"");
}

void readLayoutKeys(Layout& layout, const Json& object, const std::string& where) {
    if (const Json* type = find(object, "layoutType")) {
        // A JSON value that isn't a string equals neither word, so it ends in the error branch
        // without a type check of its own.
        if (*type == "absolute") {
            layout.setLayoutType(Layout::Type::ABSOLUTE);
        } else if (*type == "relative") {
            layout.setLayoutType(Layout::Type::RELATIVE);
        } else {
            fail(where + ".layoutType", "expected \"absolute\" or \"relative\"");
        }
    }
    if (const Json* color = find(object, "backgroundColor")) {
        const auto c = JsonFields::toChannels<4>(*color, where + ".backgroundColor");
        // The fourth channel is the alpha, which becomes the opacity of the colour layer.
        layout.setBackgroundColor({c[0], c[1], c[2], c[3]});
    }
    if (find(object, "backgroundImage") != nullptr) {
        // readWidget has applied "size" by now. With a size of 300x200 the picture is stretched to
        // it; without one the panel can take the picture's size.
        layout.setBackgroundImage(readString(object, "backgroundImage", where));
    }
    // Falls back on the current setting, not on false, so a kind that starts with clipping on
    // keeps it.
    layout.setClippingEnabled(readBool(object, "clipping", layout.isClippingEnabled(), where));
}

void readScrollViewKeys(ScrollView& view, const Json& object, const std::string& where) {
    if (const Json* direction = find(object, "direction")) {
        if (*direction == "vertical") {
            view.setDirection(ScrollDirection::VERTICAL);
        } else if (*direction == "horizontal") {
            view.setDirection(ScrollDirection::HORIZONTAL);
        } else if (*direction == "both") {
            view.setDirection(ScrollDirection::BOTH);
        } else if (*direction == "none") {
            view.setDirection(ScrollDirection::NONE);
        } else {
            fail(where + ".direction", "expected \"vertical\", \"horizontal\", \"both\" or \"none\"");
        }
    }
    if (const Json* inner = find(object, "innerSize")) {
        // Comes after the direction and after the view's own size, both of which are already in
        // place here.
        view.setInnerContainerSize(Size(readPair(*inner, where + ".innerSize")));
    }
    view.setBounceEnabled(readBool(object, "bounce", view.isBounceEnabled(), where));
    view.setInertiaScrollEnabled(readBool(object, "inertia", view.isInertiaScrollEnabled(), where));
}

void readKindKeys(Widget& widget, const Json& object, const std::string& where) {
    // Must be tested before Layout: a ScrollView passes that cast as well, and its own keys would
    // then be accepted but not applied.
    if (auto* view = dynamic_cast<ScrollView*>(&widget)) {
        readLayoutKeys(*view, object, where);
        readScrollViewKeys(*view, object, where);
    } else if (auto* layout = dynamic_cast<Layout*>(&widget)) {
        readLayoutKeys(*layout, object, where);
    } else if (auto* button = dynamic_cast<Button*>(&widget)) {
        // All three pictures are loaded in one call, whichever of the keys the object has.
        button->loadTextures(readString(object, "normal", where), readString(object, "pressed", where),
                             readString(object, "disabled", where));
    } else if (auto* box = dynamic_cast<CheckBox*>(&widget)) {
        box->loadTextures(readString(object, "background", where),
                          readString(object, "backgroundPressed", where), readString(object, "cross", where),
                          readString(object, "backgroundDisabled", where),
                          readString(object, "crossDisabled", where));
        box->setSelected(readBool(object, "selected", false, where));
    } else if (auto* image = dynamic_cast<ImageView*>(&widget)) {
        image->loadTexture(readString(object, "image", where));
    } else if (auto* text = dynamic_cast<Text*>(&widget)) {
        text->setFontName(readString(object, "fontName", where));
        if (const Json* size = find(object, "fontSize")) {
            const float points = JsonFields::toFloat(*size, where + ".fontSize");
            // Written as a negated comparison so that NaN is refused along with 0 and negative
            // sizes.
            if (!(points > 0.0f)) {
                fail(where + ".fontSize", "expected a positive number");
            }
            text->setFontSize(points);
        }
        if (const Json* color = find(object, "textColor")) {
            const auto c = JsonFields::toChannels<3>(*color, where + ".textColor");
            text->setTextColor({c[0], c[1], c[2]});
        }
        text->setString(readString(object, "text", where));
    }
}

// Turns one JSON object and everything below it into a widget. The order of steps matters: keys
// are checked before any is applied, the size comes before the pictures, and the children come
// last, when their parent is complete.
Widget* readWidget(const Json& object, const std::string& where) {
    if (!object.is_object()) {
        fail(where, "expected an object");
    }
    const Json* kind = find(object, "kind");
    // Checked before use, because the text is needed both to create the widget and for the error
    // below.
    if (kind == nullptr || !kind->is_string()) {
        fail(where + ".kind", "missing or not a string");
    }
    const std::set<std::string>* extraKeys = nullptr;
    const std::set<std::string>* moreKeys = nullptr;
    Widget* widget = makeWidget(kind->get<std::string>(), where, extraKeys, moreKeys);
    // Refuses unknown keys, so a misspelling such as "positon" stops the load instead of being
    // silently ignored.
    for (const auto& [key, value] : object.items()) {
        const bool known = commonKeys().contains(key) || (extraKeys != nullptr && extraKeys->contains(key)) ||
                           (moreKeys != nullptr && moreKeys->contains(key));
        if (!known) {
            fail(where + "." + key, "unknown key for a " + kind->get<std::string>());
        }
    }

    widget->setName(readString(object, "name", where));
    if (const Json* tag = find(object, "tag")) {
        // Compared as 64 bits before narrowing: 4294967296 would otherwise turn into tag 0.
        // Negative numbers and fractions fail the first test, and the bound keeps out INVALID_TAG
        // itself.
        if (!tag->is_number_unsigned() || tag->get<uint64_t>() >= Node::INVALID_TAG) {
            fail(where + ".tag", "expected a whole number from 0 to 4294967294");
        }
        widget->setTag(static_cast<uint32_t>(tag->get<uint64_t>()));
    }
    if (const Json* anchor = find(object, "anchor")) {
        // Overrides the anchor the kind chose for itself, such as a panel's bottom left.
        widget->setAnchorPoint(readPair(*anchor, where + ".anchor"));
    }
    if (const Json* size = find(object, "size")) {
        // Applied before the kind's own keys, because loading a picture can size the widget, and a
        // size set by hand has to take precedence.
        widget->setContentSize(Size(readPair(*size, where + ".size")));
    }
    readKindKeys(*widget, object, where);
    if (const Json* scale = find(object, "scale")) {
        const Vec2 s = readPair(*scale, where + ".scale");
        widget->setScale(s.x, s.y);
    }
    if (const Json* rotation = find(object, "rotation")) {
        widget->setRotation(JsonFields::toFloat(*rotation, where + ".rotation"));
    }
    if (const Json* position = find(object, "position")) {
        // Under a relative parent this position is only provisional for a child with a layout
        // parameter: the parent's pass replaces it when the child is added.
        widget->setPosition(readPair(*position, where + ".position"));
    }
    widget->setVisible(readBool(object, "visible", true, where));
    if (const Json* opacity = find(object, "opacity")) {
        widget->setOpacity(JsonFields::toChannel(*opacity, where + ".opacity"));
    }
    if (const Json* color = find(object, "color")) {
        const auto c = JsonFields::toChannels<3>(*color, where + ".color");
        widget->setColor({c[0], c[1], c[2]});
    }
    widget->setEnabled(readBool(object, "enabled", true, where));
    // This and the next line fall back on what the kind's init left. A Button without
    // "swallowTouches" therefore goes on swallowing, since its init turned that on.
    widget->setTouchEnabled(readBool(object, "touchEnabled", widget->isTouchEnabled(), where));
    widget->setSwallowTouches(readBool(object, "swallowTouches", widget->isSwallowTouches(), where));
    if (const Json* parameter = find(object, "layoutParameter")) {
        // Set before the caller adds this widget to its parent, so the layout pass run by that add
        // already sees it.
        widget->setLayoutParameter(readLayoutParameter(*parameter, where + ".layoutParameter"));
    }

    // Each add to a relative panel runs a layout pass, so the panel's size and type have to be
    // final by now.
    if (const Json* children = find(object, "children")) {
        if (!children->is_array()) {
            fail(where + ".children", "expected an array");
        }
        for (std::size_t i = 0; i < children->size(); ++i) {
            const Json& item = (*children)[i];
            // The child's whole subtree is built before it is attached. This call also proves that
            // the item is an object, which the read of "z" below depends on.
            Widget* child = readWidget(item, where + ".children[" + std::to_string(i) + "]");
            // Read here and not inside readWidget, because the order is an argument of addChild. A
            // child without "z" gets 0.
            const int z = JsonFields::integer(item, "z", 0, kIntMin, kIntMax,
                                              where + ".children[" + std::to_string(i) + "]");
            widget->addChild(child, z);
        }
    }
    return widget;
}

} // namespace

// Returns the root widget or null. The source is used only as a prefix in log messages.
Widget* LayoutReader::widgetFromString(const std::string& text, const std::string& source) {
    std::string error;
    const std::optional<Json> parsed = JsonFields::parse(text, error);
    // Broken syntax is reported through the error string, before any widget exists.
    if (!parsed) {
        Log::error(kTag, source + ": " + error);
        return nullptr;
    }
    const Json& document = *parsed;
    try {
        if (!document.is_object()) {
            fail("(top)", "expected an object with \"version\" and \"root\"");
        }
        // Only these two keys may stand at the top level; widget keys belong inside "root".
        for (const auto& [key, value] : document.items()) {
            if (key != "version" && key != "root") {
                fail(key, "unknown key");
            }
        }
        const Json* version = find(document, "version");
        // The type test comes first, so a version written as "1" or 1.0 is refused and not
        // converted.
        if (version == nullptr || !version->is_number_integer() ||
            version->get<int64_t>() != kFormatVersion) {
            fail("version", "expected " + std::to_string(kFormatVersion));
        }
        const Json* root = find(document, "root");
        if (root == nullptr) {
            fail("root", "missing");
        }
        // Everything is autoreleased, so a fault half-way leaves nothing behind after the frame.
        Widget* widget = readWidget(*root, "root");
        // The root isn't added to a parent here, so its order is set directly. Without "z" it
        // keeps the one it has.
        widget->setLocalZOrder(
            JsonFields::integer(*root, "z", widget->getLocalZOrder(), kIntMin, kIntMax, "root"));
        return widget;
    } catch (const ContentError& error) {
        Log::error(kTag, source + ": " + error.what());
    } catch (const Json::exception& error) {
        Log::error(kTag, source + ": " + error.what());
    }
    return nullptr;
}

Widget* LayoutReader::widgetFromFile(const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    // Checked up front, so a missing file is logged as such and not as a syntax error in empty
    // text.
    if (path.empty() || !files->isFileExist(path)) {
        Log::error(kTag, path + ": file not found");
        return nullptr;
    }
    // The path doubles as the source name, so errors found in the content name the file.
    return widgetFromString(files->getStringFromFile(path), path);
}

} // namespace engine
