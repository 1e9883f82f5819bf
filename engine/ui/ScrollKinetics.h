#pragma once

#include "engine/base/Vec2.h"

namespace engine {

// The motion of scrolled content: a drag that follows the finger, inertia after the release that
// slows down, and, when bounceable, an overshoot past the limits that springs back. The offset is
// the caller's (the content's position); this class only says where it goes next.
class ScrollKinetics {
public:
    // Per axis, min <= max; a min above its max is taken as equal to the max.
    void setLimits(const Vec2& minOffset, const Vec2& maxOffset);
    const Vec2& getMinOffset() const { return min_; }
    const Vec2& getMaxOffset() const { return max_; }
    void setAxes(bool horizontal, bool vertical);
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    void setInertia(bool inertia) { inertia_ = inertia; }
    bool hasInertia() const { return inertia_; }

    Vec2 clamp(const Vec2& offset) const;
    bool isOutOfBounds(const Vec2& offset) const;

    // Stops any motion and starts following the finger.
    void beginDrag();
    // The offset after the finger moved by delta (in the content's parent space): locked axes stay,
    // and past a limit the content follows at half speed when bounceable, or stops there.
    Vec2 drag(const Vec2& offset, const Vec2& delta);
    // The finger left: inertia carries on from the drag's speed.
    void endDrag();
    bool isDragging() const { return dragging_; }
    // True while inertia or a spring-back still moves the content.
    bool isMoving(const Vec2& offset) const;
    // Stops inertia and spring-back where the content is.
    void stop();

    // Once per frame: measures the drag's speed while dragging, otherwise advances the motion.
    // Returns the new offset.
    Vec2 step(const Vec2& offset, float dt);

    const Vec2& getVelocity() const { return velocity_; }

private:
    float stepAxis(float offset, float& velocity, float minOffset, float maxOffset, float dt) const;

    Vec2 min_;
    Vec2 max_;
    bool horizontal_ = true;
    bool vertical_ = true;
    bool bounceable_ = true;
    bool inertia_ = true;
    bool dragging_ = false;
    Vec2 velocity_;
    Vec2 frameDelta_;
    float lastDt_ = 0.0f;
};

} // namespace engine
