/*
 * Scrolls by moving one inner container, which holds the children added from outside, behind the
 * view's clipped rectangle. Touches feed drags to kinetics_, and update asks it each frame for the
 * next position, while timed scrolls run as a tagged action instead. All these paths end in
 * moveInner, which sets the position and reports it.
 */
#include "engine/ui/ScrollView.h"

#include "engine/2d/Touch.h"
#include "engine/2d/actions/CustomInterval.h"
#include "engine/base/Create.h"

#include <algorithm>

namespace engine {

namespace {

float easeOutCubic(float t) {
    // Fast at first, slow at the end: t = 0.5 gives 1 - 0.125 = 0.875.
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
}

} // namespace

ScrollView* ScrollView::create() {
    return engine::create<ScrollView>();
}

bool ScrollView::init() {
    if (!Layout::init()) {
        return false;
    }
    setSwallowTouches(true);
    setClippingEnabled(true);
    kinetics_.setBounceable(false);
    kinetics_.setInertia(true);
    inner_ = Layout::create();
    // The base version is called by name because this class's addChild forwards to inner_ itself.
    Layout::addChild(inner_, 0, inner_->getTag());
    setDirection(ScrollDirection::VERTICAL);
    scheduleUpdate();
    return true;
}

void ScrollView::setLayoutType(Type type) {
    Layout::setLayoutType(type);
    // inner_ is null until init has created it, so an earlier call reaches only the base.
    if (inner_ != nullptr) {
        inner_->setLayoutType(type);
    }
}

// Limits drags and inertia only; the jump and scroll methods move along their axis whatever the
// direction.
void ScrollView::setDirection(ScrollDirection direction) {
    direction_ = direction;
    kinetics_.setAxes(scrollsHorizontally(direction), scrollsVertically(direction));
}

void ScrollView::setInnerContainerSize(const Size& size) {
    // Kept as asked, before fitting, so that onSizeChanged can fit it again to another view size.
    requestedInnerSize_ = size;
    const Size& view = getContentSize();
    const Size fitted{std::max(size.width, view.width), std::max(size.height, view.height)};
    const Size old = inner_->getContentSize();
    const Vec2 position = inner_->getPosition();
    inner_->setContentSize(fitted);
    // The clamp below needs the limits of the new size. With a view height of 100, growing from
    // 300 to 500 at y = -200 gives -200 + 300 - 500 = -400, the new minimum, so the top stays in
    // sight.
    updateLimits();
    // The top edge keeps its distance from the view's top.
    moveInner(kinetics_.clamp({position.x, position.y + old.height - fitted.height}));
}

const Size& ScrollView::getInnerContainerSize() const {
    return inner_->getContentSize();
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    moveInner(position);
}

const Vec2& ScrollView::getInnerContainerPosition() const {
    return inner_->getPosition();
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    if (inner_ != nullptr) {
        setInnerContainerSize(requestedInnerSize_);
    }
}

// Neither axis is above 0 once the inner size is fitted to the view. The lowest y shows the
// content's top and 0 its bottom: a view of 100 over content of 300 runs from -200 to 0.
Vec2 ScrollView::minPosition() const {
    const Size& view = getContentSize();
    const Size& inner = inner_->getContentSize();
    return {view.width - inner.width, view.height - inner.height};
}

void ScrollView::updateLimits() {
    kinetics_.setLimits(minPosition(), Vec2::ZERO);
}

// Does not clamp; callers pass a position already within the limits if they need one. An unchanged
// position sends no event.
void ScrollView::moveInner(const Vec2& position) {
    if (position == inner_->getPosition()) {
        return;
    }
    inner_->setPosition(position);
    sendEvent(EventType::SCROLLING);
}

void ScrollView::sendEvent(EventType type) {
    if (eventCallback_) {
        // The handler may replace eventCallback_ or release the view while it runs, so a copy is
        // called and a reference is held until it returns.
        const EventCallback callback = eventCallback_;
        RefPtr<ScrollView> keep(this);
        callback(this, type);
    }
}

void ScrollView::jumpToTop() {
    stopAutoScroll();
    moveInner({inner_->getPositionX(), minPosition().y});
}

void ScrollView::jumpToBottom() {
    stopAutoScroll();
    moveInner({inner_->getPositionX(), 0.0f});
}

void ScrollView::jumpToLeft() {
    stopAutoScroll();
    moveInner({0.0f, inner_->getPositionY()});
}

void ScrollView::jumpToRight() {
    stopAutoScroll();
    moveInner({minPosition().x, inner_->getPositionY()});
}

void ScrollView::scrollToTop(float time, bool attenuated) {
    scrollTo({inner_->getPositionX(), minPosition().y}, time, attenuated);
}

void ScrollView::scrollToBottom(float time, bool attenuated) {
    scrollTo({inner_->getPositionX(), 0.0f}, time, attenuated);
}

void ScrollView::scrollToLeft(float time, bool attenuated) {
    scrollTo({0.0f, inner_->getPositionY()}, time, attenuated);
}

void ScrollView::scrollToRight(float time, bool attenuated) {
    scrollTo({minPosition().x, inner_->getPositionY()}, time, attenuated);
}

void ScrollView::scrollTo(const Vec2& target, float time, bool attenuated) {
    // One motion at a time: an earlier scroll is dropped without its AUTOSCROLL_ENDED event, and
    // inertia ends.
    stopAutoScroll();
    if (time <= 0.0f) {
        moveInner(target);
        sendEvent(EventType::AUTOSCROLL_ENDED);
        return;
    }
    const Vec2 start = inner_->getPosition();
    auto* action = CustomInterval::create(time, [this, start, target, attenuated](CustomInterval&, float t) {
        moveInner(start.lerp(target, attenuated ? easeOutCubic(t) : t));
        if (t >= 1.0f) {
            sendEvent(EventType::AUTOSCROLL_ENDED);
        }
    });
    action->setTag(AUTO_SCROLL_ACTION_TAG);
    runAction(action);
}

void ScrollView::stopAutoScroll() {
    stopActionByTag(AUTO_SCROLL_ACTION_TAG);
    kinetics_.stop();
}

bool ScrollView::isAutoScrolling() const {
    return getActionByTag(AUTO_SCROLL_ACTION_TAG) != nullptr;
}

void ScrollView::update(float dt) {
    if (isAutoScrolling()) {
        return;
    }
    const Vec2 position = inner_->getPosition();
    // A drag has to be stepped even while the finger rests, since step measures its speed; it then
    // returns the position unchanged.
    if (!kinetics_.isDragging() && !kinetics_.isMoving(position)) {
        return;
    }
    moveInner(kinetics_.step(position, dt));
}

void ScrollView::onExit() {
    // A drag left open would keep isMoving false, and update would go on stepping it as a drag
    // after the view returns.
    if (dragTouch_ != nullptr) {
        dragTouch_ = nullptr;
        kinetics_.endDrag();
    }
    Layout::onExit();
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (!Layout::onTouchBegan(touch, event)) {
        return false;
    }
    dragTouch_ = touch;
    // A running scroll action would make update return early, leaving the drag's speed unmeasured.
    stopAutoScroll();
    kinetics_.beginDrag();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    if (touch != dragTouch_ || direction_ == ScrollDirection::NONE) {
        return;
    }
    // Both points are converted, so the view's own position cancels out and its scale is undone:
    // at scale 2, a finger move of 10 shifts the content by 5.
    const Vec2 delta =
        convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    moveInner(kinetics_.drag(inner_->getPosition(), delta));
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    // Other touches must not end the drag; endDrag turns the measured speed into inertia.
    if (touch == dragTouch_) {
        dragTouch_ = nullptr;
        kinetics_.endDrag();
    }
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    if (touch == dragTouch_) {
        dragTouch_ = nullptr;
        kinetics_.endDrag();
    }
}

void ScrollView::addChild(Node* child, int localZOrder, uint32_t tag) {
    inner_->addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    inner_->addChild(child, localZOrder, name);
}

// Content is taken from inner_ and direct children from the base. A request to remove inner_
// itself is ignored, because the other methods use it unchecked.
void ScrollView::removeChild(Node* child, bool cleanup) {
    if (child != nullptr && child->getParent() == inner_) {
        inner_->removeChild(child, cleanup);
    } else if (child != inner_) {
        Layout::removeChild(child, cleanup);
    }
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    // Empties the container but leaves it in place, along with any direct children of the view.
    inner_->removeAllChildrenWithCleanup(cleanup);
}

} // namespace engine
