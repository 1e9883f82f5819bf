#pragma once

#include "engine/2d/EventListenerTouchOneByOne.h"
#include "engine/2d/Layer.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/ScrollDirection.h"
#include "engine/ui/ScrollKinetics.h"

namespace engine {

class Event;
class ScrollViewNodeDelegate;
class Touch;

// A layer that shows a window (the view size, from its lower-left corner) onto a container node
// and scrolls the container by drag, inertia and bounce, or from code. Not a widget. Its anchor
// (the pivot for scale and rotation) is its lower-left corner.
//
// The content offset is the container's position, its lower-left corner (the container is given
// anchor (0, 0)). The content size is the container's size; with the zoom scale it sets the offset
// limits: the minimum is (viewWidth - contentWidth, viewHeight - contentHeight), capped at 0 so a
// container smaller than the view rests at 0, and the maximum is (0, 0). Offsets set from code are
// held within the limits; a drag past them (when bounceable) springs back.
//
// Drawing is clipped to the view with the scissor test. The touch listener claims touches that
// begin inside the view, also those that listeners inside the container claimed without
// swallowing, and by default does not swallow them itself.
class ScrollViewNode : public Layer {
    friend struct engine::CreateAccess;

public:
    // Tag of the action that animates the offset.
    static constexpr int OFFSET_ACTION_TAG = 0x5C012;
    // Duration of setContentOffset(offset, true).
    static constexpr float ANIMATED_OFFSET_DURATION = 0.15f;

    // A new empty container when none is given; it takes the view size as its size.
    static ScrollViewNode* create(const Size& viewSize, Node* container = nullptr);
    ~ScrollViewNode() override;
    bool initWithViewSize(const Size& viewSize, Node* container);

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return viewSize_; }

    // Replaces the container (the old one is removed); null is refused.
    void setContainer(Node* container);
    Node* getContainer() const { return container_; }

    // The container's size.
    void setContentSize(const Size& size) override;

    void setDirection(ScrollDirection direction);
    ScrollDirection getDirection() const { return direction_; }
    void setBounceable(bool bounceable) { kinetics_.setBounceable(bounceable); }
    bool isBounceable() const { return kinetics_.isBounceable(); }

    void setDelegate(ScrollViewNodeDelegate* delegate) { delegate_ = delegate; }
    ScrollViewNodeDelegate* getDelegate() const { return delegate_; }

    Vec2 getContentOffset() const;
    // At once, or over ANIMATED_OFFSET_DURATION.
    void setContentOffset(const Vec2& offset, bool animated = false);
    // Through an action over the duration; ends exactly on the (held) offset.
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    // The container's scale; the offset is held within the new limits.
    void setZoomScale(float scale);
    float getZoomScale() const;

    void setClippingToBounds(bool clipping) { clipping_ = clipping; }
    bool isClippingToBounds() const { return clipping_; }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const;

    // True from a touch's start inside the view until it ends.
    bool isDragging() const { return dragTouch_ != nullptr; }
    // True once the dragging finger has moved the content.
    bool isTouchMoved() const { return touchMoved_; }
    // True while an offset action, inertia or a spring-back moves the container.
    bool isScrolling() const;
    // Whether the world point lies inside the view.
    bool isInView(const Vec2& worldPoint) const;

    void update(float dt) override;
    void onExit() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    ScrollViewNode() = default;

private:
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void updateLimits();
    void moveContainer(const Vec2& offset);
    void stopMotion();

    Size viewSize_;
    Node* container_ = nullptr;
    ScrollDirection direction_ = ScrollDirection::BOTH;
    ScrollKinetics kinetics_;
    ScrollViewNodeDelegate* delegate_ = nullptr;
    RefPtr<EventListenerTouchOneByOne> touchListener_;
    bool touchEnabled_ = true;
    bool clipping_ = true;
    Touch* dragTouch_ = nullptr;
    bool touchMoved_ = false;
};

} // namespace engine
