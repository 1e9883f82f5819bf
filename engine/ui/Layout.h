#pragma once

#include "engine/base/Color.h"
#include "engine/base/Create.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {

class LayerColor;
class Sprite;

// A panel: a widget holding other widgets, with an optional background colour and picture and an
// optional clip to its rectangle.
//
// Layout types: ABSOLUTE leaves every child where it was put. RELATIVE places each child widget
// that has a layout parameter by its alignment and margins, measured against the child's box (its
// content size times its scale, around its anchor); children without a parameter stay where they
// were put. The pass runs at once whenever something it depends on changes: a child added, a
// child's parameter, margin or size, the panel's size or type.
//
// Anchor (0, 0) by default. Touch-enabled and not swallowing by default, so a plain panel lets
// touches through to what lies beneath; a modal panel sets swallowing on.
class Layout : public Widget {
    friend struct engine::CreateAccess;

public:
    enum class Type { ABSOLUTE, RELATIVE };

    static Layout* create();
    bool init() override;

    virtual void setLayoutType(Type type);
    Type getLayoutType() const { return type_; }

    // A solid colour over the whole panel (the alpha is its opacity).
    void setBackgroundColor(const Color4B& color);
    void removeBackgroundColor();
    bool hasBackgroundColor() const { return colorLayer_ != nullptr; }
    Color4B getBackgroundColor() const;

    // A picture stretched over the whole panel, drawn over the colour. A panel with no size yet
    // takes the picture's size. An empty path removes it; a missing file leaves none (logged).
    void setBackgroundImage(const std::string& path);
    const std::string& getBackgroundImagePath() const { return backgroundPath_; }
    Sprite* getBackgroundImageRenderer() const { return backgroundImage_; }

    // Clips the children (drawing and touches) to the panel's rectangle.
    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }
    bool isClippingChildren() const override { return clipping_; }

    using Widget::addChild;
    void addChild(Node* child, int localZOrder, uint32_t tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;

    void doLayout() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    Layout() = default;

    void onSizeChanged() override;

private:
    void placeChild(Widget* child) const;
    void fitBackground();

    Type type_ = Type::ABSOLUTE;
    bool clipping_ = false;
    bool layingOut_ = false;
    LayerColor* colorLayer_ = nullptr;
    Sprite* backgroundImage_ = nullptr;
    std::string backgroundPath_;
};

} // namespace engine
