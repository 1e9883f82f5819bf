/*
 * Runs a panel: it keeps a colour layer and a picture stretched behind the children, places the
 * children and optionally clips them. Placement goes through doLayout, which acts only in the
 * RELATIVE type and hands each widget with a layout parameter to placeChild. Adding a child or
 * changing the type starts that pass here. When drawing, visit wraps the normal widget visit in a
 * scissor begin and end pair if clipping is on.
 */
#include "engine/ui/Layout.h"

#include "engine/2d/LayerColor.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Create.h"
#include "engine/ui/LayoutParameter.h"
#include "engine/ui/ScissorClip.h"

#include <cmath>

namespace engine {

namespace {

// Renderer order inside a panel: colour, then picture, both under every child.
constexpr int kColorZ = -2;
constexpr int kImageZ = -1;

} // namespace

Layout* Layout::create() {
    return engine::create<Layout>();
}

bool Layout::init() {
    if (!Widget::init()) {
        return false;
    }
    // Set after the base init, so this is the anchor that remains.
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    return true;
}

void Layout::setLayoutType(Type type) {
    if (type_ == type) {
        return;
    }
    type_ = type;
    // Switching to ABSOLUTE moves nothing: doLayout returns at once and the children stay where
    // the last pass put them.
    doLayout();
}

void Layout::setBackgroundColor(const Color4B& color) {
    if (colorLayer_ == nullptr) {
        colorLayer_ = LayerColor::create(color, getContentSize().width, getContentSize().height);
        addRenderer(colorLayer_, kColorZ);
    } else {
        // The three-channel colour drops the alpha, so the opacity is set separately.
        colorLayer_->setColor(Color3B(color));
        colorLayer_->setOpacity(color.a);
    }
}

void Layout::removeBackgroundColor() {
    if (colorLayer_ != nullptr) {
        removeRenderer(colorLayer_);
        // The pointer doubles as the "has a colour" flag, so it must be cleared for the next
        // setBackgroundColor to create a new layer.
        colorLayer_ = nullptr;
    }
}

Color4B Layout::getBackgroundColor() const {
    if (colorLayer_ == nullptr) {
        return {0, 0, 0, 0};
    }
    return {colorLayer_->getColor(), colorLayer_->getOpacity()};
}

void Layout::setBackgroundImage(const std::string& path) {
    backgroundPath_ = path;
    replacePicture(backgroundImage_, path, kImageZ);
    if (backgroundImage_ == nullptr) {
        return;
    }
    // Both sides must be unset for the picture to give the size; a 100x0 panel keeps its own.
    if (getContentSize().width <= 0.0f && getContentSize().height <= 0.0f) {
        setContentSize(backgroundImage_->getContentSize());
    }
    // Also covers a panel that already had a size, where nothing else here would stretch the new
    // picture.
    fitBackground();
}

void Layout::onSizeChanged() {
    fitBackground();
}

void Layout::fitBackground() {
    const Size& size = getContentSize();
    if (colorLayer_ != nullptr) {
        colorLayer_->changeWidthAndHeight(size.width, size.height);
    }
    fitRenderer(backgroundImage_);
}

void Layout::addChild(Node* child, int localZOrder, uint32_t tag) {
    Widget::addChild(child, localZOrder, tag);
    // The pass covers all the children, not just the new one, and uses the parameter the child
    // already has on arrival.
    doLayout();
}

void Layout::addChild(Node* child, int localZOrder, const std::string& name) {
    Widget::addChild(child, localZOrder, name);
    doLayout();
}

void Layout::doLayout() {
    // Placing a child can lead back here through its change notices; the flag makes such a nested
    // call return instead of recursing.
    if (type_ != Type::RELATIVE || layingOut_) {
        return;
    }
    layingOut_ = true;
    // Walks a copy, so a change to the child list during the pass can't invalidate the loop.
    for (Node* node : std::vector<Node*>(getChildren())) {
        if (auto* child = dynamic_cast<Widget*>(node);
            child != nullptr && child->getLayoutParameter() != nullptr) {
            placeChild(child);
        }
    }
    layingOut_ = false;
}

void Layout::placeChild(Widget* child) const {
    const LayoutParameter* parameter = child->getLayoutParameter();
    const Margin& margin = parameter->getMargin();
    const Size& parent = getContentSize();
    const Size& content = child->getContentSize();
    // The absolute value keeps the size of a mirrored child positive.
    const float width = content.width * std::fabs(child->getScaleX());
    const float height = content.height * std::fabs(child->getScaleY());
    // Where the anchor sits inside the child's box, so the box itself lands on the edges.
    const Vec2 anchor = child->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : child->getAnchorPoint();
    // In a 200 wide parent, take a child 50 wide with anchor 0.5 and margins of 10. Left gives 10
    // + 25 = 35, so the box spans 10 to 60. Right gives 200 - 10 - 25 = 165, so it spans 140 to
    // 190. Centre gives 75 + 25 = 100 and ignores the margins.
    const float left = margin.left + anchor.x * width;
    const float right = parent.width - margin.right - (1.0f - anchor.x) * width;
    const float centreX = (parent.width - width) * 0.5f + anchor.x * width;
    // Y grows upwards, so the top is measured down from the parent's height: 100 high, margin 5,
    // child 20 high with anchor 0.5 gives 85, and the box ends at 95.
    const float top = parent.height - margin.top - (1.0f - anchor.y) * height;
    const float bottom = margin.bottom + anchor.y * height;
    const float centreY = (parent.height - height) * 0.5f + anchor.y * height;

    Vec2 position;
    switch (parameter->getAlign()) {
    case RelativeAlign::NONE:
    case RelativeAlign::PARENT_TOP_LEFT:
        position = {left, top};
        break;
    case RelativeAlign::PARENT_TOP_CENTER:
        position = {centreX, top};
        break;
    case RelativeAlign::PARENT_TOP_RIGHT:
        position = {right, top};
        break;
    case RelativeAlign::PARENT_LEFT_CENTER:
        position = {left, centreY};
        break;
    case RelativeAlign::CENTER_IN_PARENT:
        position = {centreX, centreY};
        break;
    case RelativeAlign::PARENT_RIGHT_CENTER:
        position = {right, centreY};
        break;
    case RelativeAlign::PARENT_BOTTOM_LEFT:
        position = {left, bottom};
        break;
    case RelativeAlign::PARENT_BOTTOM_CENTER:
        position = {centreX, bottom};
        break;
    case RelativeAlign::PARENT_BOTTOM_RIGHT:
        position = {right, bottom};
        break;
    }
    child->setPosition(position);
}

void Layout::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) {
        return;
    }
    if (!clipping_ || renderer == nullptr) {
        Widget::visit(renderer, parentTransform, parentFlags);
        return;
    }
    const Size& size = getContentSize();
    // The clip rectangle is in the panel's own space, so it needs the panel's full transform; the
    // base visit below still takes the parent's.
    const Mat4 world = parentTransform * getNodeToParentTransform();
    ScissorClip::begin(renderer, world, Rect(0.0f, 0.0f, size.width, size.height), getGlobalZOrder());
    Widget::visit(renderer, parentTransform, parentFlags);
    // Must pair with the begin above and use the same global order. The early returns come before
    // begin, so they leave no clip open.
    ScissorClip::end(renderer, getGlobalZOrder());
}

} // namespace engine
