#include "engine/ui/ScrollKinetics.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Share of the newest frame's speed in the measured drag speed (smooths out uneven moves).
constexpr float kSpeedSmoothing = 0.6f;
// Points per second above which a flick is capped.
constexpr float kMaxSpeed = 6000.0f;
// Inertia loses speed at this rate per second (exponential), and much faster past a limit.
constexpr float kFriction = 3.0f;
constexpr float kOvershootFriction = 30.0f;
// Below this speed (points per second) inertia stops.
constexpr float kStopSpeed = 10.0f;
// Spring-back covers this share of the remaining distance per second (exponential).
constexpr float kSpringRate = 10.0f;
// Closer than this (points), the spring snaps onto the limit.
constexpr float kSnapDistance = 0.5f;

float clampSpeed(float speed) {
    return std::clamp(speed, -kMaxSpeed, kMaxSpeed);
}

} // namespace

void ScrollKinetics::setLimits(const Vec2& minOffset, const Vec2& maxOffset) {
    max_ = maxOffset;
    min_ = {std::min(minOffset.x, maxOffset.x), std::min(minOffset.y, maxOffset.y)};
}

void ScrollKinetics::setAxes(bool horizontal, bool vertical) {
    horizontal_ = horizontal;
    vertical_ = vertical;
    if (!horizontal_) {
        velocity_.x = 0.0f;
    }
    if (!vertical_) {
        velocity_.y = 0.0f;
    }
}

Vec2 ScrollKinetics::clamp(const Vec2& offset) const {
    return {std::clamp(offset.x, min_.x, max_.x), std::clamp(offset.y, min_.y, max_.y)};
}

bool ScrollKinetics::isOutOfBounds(const Vec2& offset) const {
    return clamp(offset) != offset;
}

void ScrollKinetics::beginDrag() {
    dragging_ = true;
    velocity_ = Vec2::ZERO;
    frameDelta_ = Vec2::ZERO;
}

Vec2 ScrollKinetics::drag(const Vec2& offset, const Vec2& delta) {
    Vec2 next = offset;
    auto moveAxis = [this](float value, float d, float lo, float hi) {
        if (!bounceable_) {
            return std::clamp(value + d, lo, hi);
        }
        // Pulling further past a limit meets resistance.
        const bool beyond = (value > hi && d > 0.0f) || (value < lo && d < 0.0f);
        return value + (beyond ? d * 0.5f : d);
    };
    if (horizontal_) {
        next.x = moveAxis(offset.x, delta.x, min_.x, max_.x);
        frameDelta_.x += delta.x;
    }
    if (vertical_) {
        next.y = moveAxis(offset.y, delta.y, min_.y, max_.y);
        frameDelta_.y += delta.y;
    }
    return next;
}

void ScrollKinetics::endDrag() {
    if (!dragging_) {
        return;
    }
    dragging_ = false;
    // Moves that came after the last frame's measurement still count.
    if (lastDt_ > 0.0f && !frameDelta_.isZero()) {
        velocity_ = velocity_ * (1.0f - kSpeedSmoothing) + (frameDelta_ / lastDt_) * kSpeedSmoothing;
    }
    frameDelta_ = Vec2::ZERO;
    velocity_ = inertia_ ? Vec2{clampSpeed(velocity_.x), clampSpeed(velocity_.y)} : Vec2::ZERO;
}

bool ScrollKinetics::isMoving(const Vec2& offset) const {
    return !dragging_ && (!velocity_.isZero() || (bounceable_ && isOutOfBounds(offset)));
}

void ScrollKinetics::stop() {
    velocity_ = Vec2::ZERO;
    frameDelta_ = Vec2::ZERO;
}

Vec2 ScrollKinetics::step(const Vec2& offset, float dt) {
    if (dt <= 0.0f) {
        return offset;
    }
    lastDt_ = dt;
    if (dragging_) {
        const Vec2 speed = frameDelta_ / dt;
        velocity_ = velocity_ * (1.0f - kSpeedSmoothing) + speed * kSpeedSmoothing;
        frameDelta_ = Vec2::ZERO;
        return offset;
    }
    Vec2 next = offset;
    if (horizontal_) {
        next.x = stepAxis(offset.x, velocity_.x, min_.x, max_.x, dt);
    } else {
        velocity_.x = 0.0f;
    }
    if (vertical_) {
        next.y = stepAxis(offset.y, velocity_.y, min_.y, max_.y, dt);
    } else {
        velocity_.y = 0.0f;
    }
    return next;
}

float ScrollKinetics::stepAxis(float offset, float& velocity, float minOffset, float maxOffset,
                               float dt) const {
    float value = offset;
    if (velocity != 0.0f) {
        value += velocity * dt;
        const bool outside = value < minOffset || value > maxOffset;
        if (outside && !bounceable_) {
            value = std::clamp(value, minOffset, maxOffset);
            velocity = 0.0f;
        } else {
            velocity *= std::exp(-(outside ? kOvershootFriction : kFriction) * dt);
            if (std::fabs(velocity) < kStopSpeed) {
                velocity = 0.0f;
            }
        }
    }
    if (velocity == 0.0f) {
        const float limit = std::clamp(value, minOffset, maxOffset);
        if (limit != value) {
            value += (limit - value) * std::min(1.0f, 1.0f - std::exp(-kSpringRate * dt));
            if (std::fabs(limit - value) < kSnapDistance) {
                value = limit;
            }
        }
    }
    return value;
}

} // namespace engine
