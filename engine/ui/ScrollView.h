#pragma once

#include "engine/base/Create.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollDirection.h"
#include "engine/ui/ScrollKinetics.h"

#include <functional>

namespace engine {

// A panel that shows part of a larger inner container and moves it by drag, inertia and bounce,
// or from code. Children added to the scroll view go into the inner container.
//
// The inner container's lower-left corner is its position in the scroll view; it is at least as
// large as the view. Its position runs from (viewWidth - innerWidth, viewHeight - innerHeight)
// (right and top edges shown) to (0, 0) (left and bottom edges shown). A new scroll view shows the
// top-left corner. Clips its content; swallows the touches it claims.
class ScrollView : public Layout {
    friend struct engine::CreateAccess;

public:
    enum class EventType { SCROLLING, AUTOSCROLL_ENDED };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    // Tag of the action that animates scrollTo... calls.
    static constexpr int AUTO_SCROLL_ACTION_TAG = 0x5C011;

    static ScrollView* create();
    bool init() override;

    // The inner container places the children, so it takes the type too.
    void setLayoutType(Type type) override;

    void setDirection(ScrollDirection direction);
    ScrollDirection getDirection() const { return direction_; }

    Layout* getInnerContainer() const { return inner_; }
    // Grows to the view's size on an axis where it is smaller. Keeps the top-left corner in view
    // where it was.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    void setBounceEnabled(bool enabled) { kinetics_.setBounceable(enabled); }
    bool isBounceEnabled() const { return kinetics_.isBounceable(); }
    void setInertiaScrollEnabled(bool enabled) { kinetics_.setInertia(enabled); }
    bool isInertiaScrollEnabled() const { return kinetics_.hasInertia(); }

    // At once.
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    // Over `time` seconds through an action; attenuated slows down towards the end, otherwise the
    // speed is constant. Each ends exactly on its edge.
    void scrollToTop(float time, bool attenuated);
    void scrollToBottom(float time, bool attenuated);
    void scrollToLeft(float time, bool attenuated);
    void scrollToRight(float time, bool attenuated);
    // Stops a scrollTo animation and any inertia where the content is.
    void stopAutoScroll();
    bool isAutoScrolling() const;

    // Replaces the callback; SCROLLING comes with every move of the container.
    void addEventListener(EventCallback callback) { eventCallback_ = std::move(callback); }

    using Layout::addChild;
    void addChild(Node* child, int localZOrder, uint32_t tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void update(float dt) override;
    void onExit() override;

protected:
    ScrollView() = default;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onSizeChanged() override;

private:
    void updateLimits();
    void moveInner(const Vec2& position);
    void scrollTo(const Vec2& target, float time, bool attenuated);
    Vec2 minPosition() const;
    void sendEvent(EventType type);

    Layout* inner_ = nullptr;
    // The size asked for; the inner container is never smaller than the view.
    Size requestedInnerSize_;
    ScrollDirection direction_ = ScrollDirection::VERTICAL;
    ScrollKinetics kinetics_;
    Touch* dragTouch_ = nullptr;
    EventCallback eventCallback_;
};

} // namespace engine
