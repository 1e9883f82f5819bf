/*
 * Base for UI elements: it combines touch handling, sizing and a list of renderers, nodes that
 * draw the widget but are not its children. A touch is claimed in onTouchBegan, tracked through
 * activeTouch_ and finished as ENDED or CANCELED. A size change passes through setContentSize,
 * which updates the widget's own content, then its children's layout, then the parent's. Because
 * renderers have no parent, the widget itself passes on transform, colour, opacity, global order
 * and the enter, exit and cleanup calls.
 */
#include "engine/ui/Widget.h"

#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/EventListenerTouchOneByOne.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/Touch.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/ui/LayoutParameter.h"
#include "engine/ui/NodeArea.h"

#include <algorithm>

namespace engine {

Widget* Widget::create() {
    return engine::create<Widget>();
}

Widget::~Widget() {
    // The parameter may be held elsewhere and outlive the widget, so its raw pointer back is
    // cleared, but only if it still points here.
    if (layoutParameter_ && layoutParameter_->owner_ == this) {
        layoutParameter_->owner_ = nullptr;
    }
    // The listener's callbacks capture a raw this and must not be reachable once the widget is
    // gone.
    if (touchListener_ && touchListener_->isRegistered()) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_.get());
    }
}

bool Widget::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(swallowTouches_);
    touchListener_->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    touchListener_->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    touchListener_->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    touchListener_->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    // Registers the listener only if touch is enabled by now; later changes go through
    // setTouchEnabled.
    updateListenerRegistration();
    return true;
}

void Widget::addTouchEventListener(TouchCallback callback) {
    touchCallback_ = std::move(callback);
}

void Widget::setEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    if (!enabled) {
        // Set directly rather than through setHighlighted, so onPressStateChanged runs once for
        // both changes. A held touch stays active, but isTouchableAt now fails, so its release
        // ends as CANCELED.
        highlighted_ = false;
    }
    onPressStateChanged();
}

void Widget::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) {
        return;
    }
    touchEnabled_ = enabled;
    updateListenerRegistration();
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    // Before init there is no listener; the stored value is applied when init creates it.
    if (touchListener_) {
        touchListener_->setSwallowTouches(swallow);
    }
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) {
        return;
    }
    highlighted_ = highlighted;
    onPressStateChanged();
}

void Widget::updateListenerRegistration() {
    if (!touchListener_) {
        return;
    }
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // Checked against the listener's real state, so repeated calls neither register it twice nor
    // remove it twice.
    if (touchEnabled_ && !touchListener_->isRegistered()) {
        dispatcher->addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
    } else if (!touchEnabled_ && touchListener_->isRegistered()) {
        dispatcher->removeEventListener(touchListener_.get());
        // Without this, onTouchBegan would refuse new touches after touch is enabled again, still
        // waiting for the old one to end.
        activeTouch_ = nullptr;
        highlighted_ = false;
    }
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    const Size& size = getContentSize();
    return NodeArea::contains(this, Rect(0.0f, 0.0f, size.width, size.height), worldPoint);
}

// The point must hit the widget, and the whole chain above must allow it: a hidden ancestor, a
// widget ancestor with touch disabled, or a clipping one that doesn't contain the point each rule
// it out. A button scrolled half out of a clipping panel thus reacts only on its visible half. An
// ancestor's enabled state is not considered.
bool Widget::isTouchableAt(const Vec2& worldPoint) const {
    if (!enabled_ || !touchEnabled_ || !isVisible() || !hitTest(worldPoint)) {
        return false;
    }
    for (const Node* node = getParent(); node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
        if (const auto* widget = dynamic_cast<const Widget*>(node)) {
            if (!widget->isTouchEnabled()) {
                return false;
            }
            if (widget->isClippingChildren() && !widget->hitTest(worldPoint)) {
                return false;
            }
        }
    }
    return true;
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    // One touch at a time: a second finger on a held widget is not claimed.
    if (activeTouch_ != nullptr || !isTouchableAt(touch->getLocation())) {
        return false;
    }
    // Set before the callback runs, so the widget already counts as held when BEGAN arrives.
    activeTouch_ = touch;
    setHighlighted(true);
    sendTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (touch != activeTouch_) {
        return;
    }
    // The highlight follows the finger: sliding off clears it and sliding back restores it. MOVED
    // is sent in both cases, as the touch remains claimed.
    setHighlighted(isTouchableAt(touch->getLocation()));
    sendTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (touch != activeTouch_) {
        return;
    }
    // Released before any callback, so code run from it finds the widget no longer held.
    activeTouch_ = nullptr;
    // Where the finger lifts decides the outcome, not where it has been: leaving and returning
    // still gives ENDED.
    const bool inside = isTouchableAt(touch->getLocation());
    setHighlighted(false);
    if (inside) {
        releaseUpEvent();
    } else {
        cancelUpEvent();
    }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    if (touch != activeTouch_) {
        return;
    }
    activeTouch_ = nullptr;
    setHighlighted(false);
    cancelUpEvent();
}

void Widget::releaseUpEvent() {
    sendTouchEvent(TouchEventType::ENDED);
}

void Widget::cancelUpEvent() {
    sendTouchEvent(TouchEventType::CANCELED);
}

void Widget::sendTouchEvent(TouchEventType type) {
    if (!touchCallback_) {
        return;
    }
    // A copy and a reference: the callback may replace itself or remove this widget.
    const TouchCallback callback = touchCallback_;
    RefPtr<Widget> keep(this);
    callback(this, type);
}

void Widget::setLayoutParameter(LayoutParameter* parameter) {
    // A parameter has one owner. If it already belongs to another widget, this one takes a clone,
    // so setting the same parameter on widgets A and B leaves A with the original and B with a
    // copy.
    if (parameter != nullptr && parameter->owner_ != nullptr && parameter->owner_ != this) {
        parameter = parameter->clone();
    }
    // The old parameter is let go only when it is really being replaced; setting the same one
    // again keeps the owner and just asks for a new layout.
    if (layoutParameter_ && layoutParameter_.get() != parameter && layoutParameter_->owner_ == this) {
        layoutParameter_->owner_ = nullptr;
    }
    layoutParameter_ = parameter;
    if (parameter != nullptr) {
        parameter->owner_ = this;
    }
    requestParentLayout();
}

void Widget::requestParentLayout() {
    // A parent that isn't a widget has no layout to run, so nothing happens.
    if (auto* parent = dynamic_cast<Widget*>(getParent())) {
        parent->doLayout();
    }
}

void Widget::setContentSize(const Size& size) {
    const bool wasFollowing = sizeFromPicture_;
    // A call from anywhere but adaptSizeToPicture counts as a size set by hand and stops the
    // widget from following its picture.
    if (!adaptingSize_) {
        sizeFromPicture_ = false;
    }
    if (size == getContentSize()) {
        // The mode can change while the size doesn't. A text measured at 120 by 30 and then set to
        // 120 by 30 by hand must still be told, because that size is now its wrapping box.
        if (wasFollowing != sizeFromPicture_) {
            onSizeChanged();
        }
        return;
    }
    Node::setContentSize(size);
    // Own content first, then the children, and the parent last, so the parent arranges a widget
    // that is already up to date.
    onSizeChanged();
    doLayout();
    requestParentLayout();
}

void Widget::setSizeFromPicture(bool follow) {
    sizeFromPicture_ = follow;
    // Turning following off changes no size: adaptSizeToPicture returns at once and the current
    // size stays.
    adaptSizeToPicture();
}

void Widget::adaptSizeToPicture() {
    if (!sizeFromPicture_) {
        return;
    }
    // Tells setContentSize that this size comes from the picture; without the flag, the first
    // adaptation would switch following off.
    adaptingSize_ = true;
    setContentSize(pictureSize());
    adaptingSize_ = false;
}

void Widget::fitRenderer(Node* renderer) const {
    if (renderer == nullptr) {
        return;
    }
    const Size& size = getContentSize();
    const Size& picture = renderer->getContentSize();
    renderer->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    renderer->setPosition(size.width * 0.5f, size.height * 0.5f);
    // Each axis stretches on its own: a 50 by 20 picture in a 100 by 60 widget gets scales 2 and
    // 3. An empty picture keeps scale 1, which avoids dividing by zero.
    renderer->setScale(picture.width > 0.0f ? size.width / picture.width : 1.0f,
                       picture.height > 0.0f ? size.height / picture.height : 1.0f);
}

void Widget::setGlobalZOrder(float z) {
    Node::setGlobalZOrder(z);
    for (const auto& renderer : renderers_) {
        renderer->setGlobalZOrder(z);
    }
}

void Widget::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    // With cascading off, the renderers get full opacity, as children would, instead of the
    // widget's own.
    const uint8_t shown = isCascadeOpacityEnabled() ? getDisplayedOpacity() : 255;
    for (const auto& renderer : renderers_) {
        renderer->updateDisplayedOpacity(shown);
    }
}

void Widget::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    const Color3B shown = isCascadeColorEnabled() ? getDisplayedColor() : Color3B::WHITE;
    for (const auto& renderer : renderers_) {
        renderer->updateDisplayedColor(shown);
    }
}

void Widget::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) {
        return;
    }
    if (!renderers_.empty()) {
        const Mat4 world = parentTransform * getNodeToParentTransform();
        // The renderers have no parent of their own, so they are always told to recompute.
        const uint32_t flags = parentFlags | FLAGS_TRANSFORM_DIRTY;
        // Walks a copy that holds references, so a renderer added or removed during the visit
        // can't break the loop or be freed in the middle of it.
        for (const auto& child : std::vector<RefPtr<Node>>(renderers_)) {
            child->visit(renderer, world, flags);
        }
    }
    // Gets the parent's transform, not world, because Node::visit applies the widget's own.
    Node::visit(renderer, parentTransform, parentFlags);
}

void Widget::onEnter() {
    Node::onEnter();
    for (const auto& renderer : std::vector<RefPtr<Node>>(renderers_)) {
        renderer->onEnter();
    }
}

void Widget::onExit() {
    // The reverse of onEnter: renderers leave before the widget does.
    for (const auto& renderer : std::vector<RefPtr<Node>>(renderers_)) {
        renderer->onExit();
    }
    // A touch held when the widget leaves the stage never ends here.
    activeTouch_ = nullptr;
    highlighted_ = false;
    Node::onExit();
}

void Widget::cleanup() {
    for (const auto& renderer : std::vector<RefPtr<Node>>(renderers_)) {
        renderer->cleanup();
    }
    Node::cleanup();
}

void Widget::addRenderer(Node* renderer, int z) {
    if (!Log::check(renderer != nullptr && renderer->getParent() == nullptr,
                    "Widget::addRenderer: null or parented renderer")) {
        return;
    }
    renderer->setLocalZOrder(z);
    renderer->setGlobalZOrder(getGlobalZOrder());
    // The list stays sorted by local z, which this search depends on. upper_bound places equal
    // values after existing ones: adding z 1 to 0, 1, 1, 2 inserts just before the 2, so equal
    // renderers keep the order they were added in.
    const auto at =
        std::upper_bound(renderers_.begin(), renderers_.end(), z,
                         [](int value, const RefPtr<Node>& r) { return value < r->getLocalZOrder(); });
    renderers_.insert(at, RefPtr<Node>(renderer));
    // A late renderer has missed earlier updates, so it is given the current opacity and colour,
    // and is entered if the widget is already running.
    renderer->updateDisplayedOpacity(isCascadeOpacityEnabled() ? getDisplayedOpacity() : 255);
    renderer->updateDisplayedColor(isCascadeColorEnabled() ? getDisplayedColor() : Color3B::WHITE);
    if (isRunning()) {
        renderer->onEnter();
    }
}

void Widget::replacePicture(Sprite*& slot, const std::string& path, int z) {
    // The slot is a plain pointer while renderers_ holds the reference, so it is cleared along
    // with the removal. An empty path or a failed load then leaves it null, not pointing at the
    // old sprite.
    if (slot != nullptr) {
        removeRenderer(slot);
        slot = nullptr;
    }
    if (path.empty()) {
        return;
    }
    slot = Sprite::create(path);
    if (slot != nullptr) {
        addRenderer(slot, z);
    }
}

void Widget::removeRenderer(Node* renderer) {
    const auto it = std::find_if(renderers_.begin(), renderers_.end(),
                                 [renderer](const RefPtr<Node>& r) { return r.get() == renderer; });
    if (it == renderers_.end()) {
        return;
    }
    // The list may hold the last reference; this one keeps the renderer alive through onExit and
    // cleanup after the erase.
    RefPtr<Node> keep = *it;
    renderers_.erase(it);
    if (isRunning()) {
        keep->onExit();
    }
    keep->cleanup();
}

} // namespace engine
