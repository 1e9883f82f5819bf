/*
 * Scrolls a container node behind a fixed window by changing the container's position. Touches,
 * offset setters, the timed action and the per-frame update all end in moveContainer, which sets
 * the position and tells the delegate. ScrollKinetics works out drag, inertia and clamping from
 * limits that updateLimits derives from view size, content size and scale, so the limits are
 * refreshed before they are used. Only one source moves the content at a time: a new touch or
 * offset stops the running motion, and update stands aside while the action runs.
 */
#include "engine/ui/ScrollViewNode.h"

#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/EventListenerTouchOneByOne.h"
#include "engine/2d/Touch.h"
#include "engine/2d/actions/CustomInterval.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/ui/NodeArea.h"
#include "engine/ui/ScissorClip.h"
#include "engine/ui/ScrollViewNodeDelegate.h"

#include <algorithm>

namespace engine {

ScrollViewNode* ScrollViewNode::create(const Size& viewSize, Node* container) {
    return engine::createWith<ScrollViewNode>(&ScrollViewNode::initWithViewSize, viewSize, container);
}

ScrollViewNode::~ScrollViewNode() {
    // The listener's callbacks hold a raw this, so it has to leave the dispatcher before the view
    // is gone.
    if (touchListener_ && touchListener_->isRegistered()) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_.get());
    }
}

bool ScrollViewNode::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) {
        return false;
    }
    // Set before setContainer, which computes the scroll limits from it.
    viewSize_ = viewSize;
    // Scaled and rotated about the view's corner, not the middle of whatever the content is.
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    if (container == nullptr) {
        container = Layer::create();
        container->setContentSize(viewSize);
    }
    setContainer(container);
    setDirection(ScrollDirection::BOTH);
    kinetics_.setBounceable(true);
    kinetics_.setInertia(true);

    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(false);
    touchListener_->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    touchListener_->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    touchListener_->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    touchListener_->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener_.get(), this);
    scheduleUpdate();
    return true;
}

void ScrollViewNode::setViewSize(const Size& size) {
    viewSize_ = size;
    // Limits first, then the clamp that relies on them. With content 400 wide, growing the view
    // from 200 to 300 raises the minimum x from -200 to -100, so an offset of -200 moves to -100.
    updateLimits();
    moveContainer(kinetics_.clamp(getContentOffset()));
}

void ScrollViewNode::setContainer(Node* container) {
    if (!Log::check(container != nullptr, "ScrollViewNode::setContainer: null container")) {
        return;
    }
    if (container == container_) {
        return;
    }
    // An animation or inertia aimed at the old container's limits must not carry on with the new
    // one.
    stopMotion();
    if (container_ != nullptr) {
        removeChild(container_, true);
    }
    container_ = container;
    // With its anchor at the lower-left corner and not ignored, the container's position is that
    // corner, which is what the offset and limit arithmetic assumes.
    container_->setIgnoreAnchorPointForPosition(false);
    container_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    addChild(container_);
    // The base version is called because the override would size the container again and clamp it;
    // here the layer only takes over the size the container already has.
    Layer::setContentSize(container_->getContentSize());
    updateLimits();
}

void ScrollViewNode::setContentSize(const Size& size) {
    // Before setContainer has run there is no container, and only the layer's own size is set.
    // Otherwise the container is sized first, because updateLimits reads the size from it.
    if (container_ != nullptr) {
        container_->setContentSize(size);
    }
    Layer::setContentSize(size);
    if (container_ != nullptr) {
        updateLimits();
        moveContainer(kinetics_.clamp(getContentOffset()));
    }
}

void ScrollViewNode::setDirection(ScrollDirection direction) {
    direction_ = direction;
    kinetics_.setAxes(scrollsHorizontally(direction), scrollsVertically(direction));
}

Vec2 ScrollViewNode::getContentOffset() const {
    return container_->getPosition();
}

Vec2 ScrollViewNode::minContainerOffset() const {
    const Size& content = container_->getContentSize();
    const float width = content.width * container_->getScaleX();
    const float height = content.height * container_->getScaleY();
    // A view 200 wide over content 300 wide at scale 2 gives 200 - 600 = -400. Content 100 wide
    // would give 100, which the cap turns into 0, so the minimum never exceeds the maximum.
    return {std::min(viewSize_.width - width, 0.0f), std::min(viewSize_.height - height, 0.0f)};
}

Vec2 ScrollViewNode::maxContainerOffset() const {
    return Vec2::ZERO;
}

void ScrollViewNode::updateLimits() {
    kinetics_.setLimits(minContainerOffset(), maxContainerOffset());
}

void ScrollViewNode::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, ANIMATED_OFFSET_DURATION);
        return;
    }
    stopMotion();
    updateLimits();
    moveContainer(kinetics_.clamp(offset));
}

void ScrollViewNode::setContentOffsetInDuration(const Vec2& offset, float duration) {
    stopMotion();
    updateLimits();
    // The target is clamped once, before the action starts, so the interpolation runs towards a
    // reachable offset and doesn't stop short at an edge.
    const Vec2 target = kinetics_.clamp(offset);
    if (duration <= 0.0f) {
        moveContainer(target);
        return;
    }
    const Vec2 start = getContentOffset();
    // The action runs on the view rather than the container, so every step goes through
    // moveContainer and reaches the delegate. From y = 0 to -100, t = 0.25 gives -25.
    auto* action = CustomInterval::create(
        duration, [this, start, target](CustomInterval&, float t) { moveContainer(start.lerp(target, t)); });
    action->setTag(OFFSET_ACTION_TAG);
    runAction(action);
}

void ScrollViewNode::setZoomScale(float scale) {
    // Both axes are compared, so a container stretched unevenly is still brought to a uniform
    // scale.
    if (scale == container_->getScaleX() && scale == container_->getScaleY()) {
        return;
    }
    container_->setScale(scale);
    updateLimits();
    if (delegate_ != nullptr) {
        delegate_->scrollViewDidZoom(this);
    }
    // The scale pivots on the container's lower-left corner and changes the limits. Going from
    // scale 2 to 1 with content 300 wide in a view of 200 raises the minimum x from -400 to -100,
    // so an offset of -400 is pulled in to -100.
    moveContainer(kinetics_.clamp(getContentOffset()));
}

float ScrollViewNode::getZoomScale() const {
    return container_->getScaleX();
}

void ScrollViewNode::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    touchListener_->setEnabled(enabled);
    if (!enabled && dragTouch_ != nullptr) {
        // With dragTouch_ cleared, later events of the held finger fail the identity checks in
        // onTouchMoved and onTouchEnded, so the drag has to be ended here.
        dragTouch_ = nullptr;
        kinetics_.endDrag();
    }
}

void ScrollViewNode::setSwallowTouches(bool swallow) {
    touchListener_->setSwallowTouches(swallow);
}

bool ScrollViewNode::isSwallowTouches() const {
    return touchListener_->isSwallowTouches();
}

bool ScrollViewNode::isScrolling() const {
    return getActionByTag(OFFSET_ACTION_TAG) != nullptr || kinetics_.isMoving(getContentOffset());
}

bool ScrollViewNode::isInView(const Vec2& worldPoint) const {
    return NodeArea::contains(this, Rect(0.0f, 0.0f, viewSize_.width, viewSize_.height), worldPoint);
}

void ScrollViewNode::moveContainer(const Vec2& offset) {
    // An unchanged offset is not reported, so the delegate hears of real moves only.
    if (offset == container_->getPosition()) {
        return;
    }
    container_->setPosition(offset);
    if (delegate_ != nullptr) {
        // The delegate may release the view; the reference keeps it alive until the call returns.
        RefPtr<ScrollViewNode> keep(this);
        delegate_->scrollViewDidScroll(this);
    }
}

void ScrollViewNode::stopMotion() {
    stopActionByTag(OFFSET_ACTION_TAG);
    kinetics_.stop();
}

void ScrollViewNode::update(float dt) {
    // The action owns the position while it runs; stepping the kinetics as well would make the two
    // fight over it.
    if (getActionByTag(OFFSET_ACTION_TAG) != nullptr) {
        return;
    }
    const Vec2 offset = getContentOffset();
    if (!kinetics_.isDragging() && !kinetics_.isMoving(offset)) {
        return;
    }
    // Refreshed each moving frame, because the container can be resized or scaled directly through
    // getContainer without the view being told.
    updateLimits();
    moveContainer(kinetics_.step(offset, dt));
}

bool ScrollViewNode::onTouchBegan(Touch* touch, Event*) {
    // One finger drags at a time; a second is refused until the first ends.
    if (!touchEnabled_ || dragTouch_ != nullptr) {
        return false;
    }
    if (!isVisibleWithAncestors()) {
        return false;
    }
    if (!isInView(touch->getLocation())) {
        return false;
    }
    dragTouch_ = touch;
    touchMoved_ = false;
    // A touch catches moving content: the animation and inertia stop before the drag starts from
    // the current offset.
    stopMotion();
    updateLimits();
    kinetics_.beginDrag();
    return true;
}

void ScrollViewNode::onTouchMoved(Touch* touch, Event*) {
    if (touch != dragTouch_ || direction_ == ScrollDirection::NONE) {
        return;
    }
    // Both points are converted to the view's own space, so the content stays under the finger
    // when the view is scaled or rotated. In a view at scale 2, a finger moving 20 units on the
    // stage moves the content by 10.
    const Vec2 delta =
        convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    const Vec2 before = getContentOffset();
    moveContainer(kinetics_.drag(before, delta));
    // Compared after the move, so a drag that leaves the offset as it was doesn't count as
    // movement. The flag stays set after release, until the next touch begins.
    if (getContentOffset() != before) {
        touchMoved_ = true;
    }
}

// Serves cancelled touches too, so both end the drag in the same way.
void ScrollViewNode::onTouchEnded(Touch* touch, Event*) {
    if (touch != dragTouch_) {
        return;
    }
    dragTouch_ = nullptr;
    kinetics_.endDrag();
}

void ScrollViewNode::onExit() {
    // A touch held while the view leaves the stage never ends here.
    if (dragTouch_ != nullptr) {
        // If this stayed set, onTouchBegan would refuse every touch after the view came back.
        dragTouch_ = nullptr;
        kinetics_.endDrag();
    }
    Layer::onExit();
}

void ScrollViewNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) {
        return;
    }
    if (!clipping_ || renderer == nullptr) {
        Layer::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // The clip needs the view's full transform, while Layer::visit is given the parent's and
    // applies the view's own itself; passing world there would apply it twice.
    const Mat4 world = parentTransform * getNodeToParentTransform();
    ScissorClip::begin(renderer, world, Rect(0.0f, 0.0f, viewSize_.width, viewSize_.height),
                       getGlobalZOrder());
    Layer::visit(renderer, parentTransform, parentFlags);
    ScissorClip::end(renderer, getGlobalZOrder());
}

} // namespace engine
