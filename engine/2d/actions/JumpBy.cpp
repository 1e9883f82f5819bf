/*
 * Moves a node along a straight path and adds a hop height on top. The start is read when the
 * action starts, and update first folds in outside movement, then places the node.
 */
#include "engine/2d/actions/JumpBy.h"

#include "engine/2d/Node.h"
#include "engine/2d/actions/ActionMath.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"

#include <cmath>

namespace engine {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return engine::create<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    if (!Log::check(jumps >= 0, "JumpBy: negative number of jumps")) {
        return false;
    }
    delta_ = delta;
    height_ = height;
    jumps_ = jumps;
    return initWithDuration(duration);
}

JumpBy* JumpBy::clone() const {
    return create(duration_, delta_, height_, jumps_);
}

JumpBy* JumpBy::reverse() const {
    // The height keeps its sign, so the way back hops to the same side.
    return create(duration_, -delta_, height_, jumps_);
}

float JumpBy::hopHeight(float t, float height, int jumps) {
    // Zero at every hop boundary, so whole hops land exactly on the path.
    const float phase = std::fmod(t * static_cast<float>(jumps), 1.0f);
    // Peaks at phase 0.5: with 2 jumps, t = 0.25 gives 4 * 0.5 * 0.5, the full height. Zero jumps
    // keep the phase at 0.
    return height * 4.0f * phase * (1.0f - phase);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    previous_ = start_;
}

void JumpBy::update(float t) {
    if (target_ == nullptr) {
        return;
    }
    // previous_ includes the hop, so only movement by others shifts the base.
    start_ += target_->getPosition() - previous_;
    previous_ = action_math::lerp(start_, start_ + delta_, t);
    if (t != 1.0f) {
        previous_.y += hopHeight(t, height_, jumps_);
    }
    target_->setPosition(previous_);
}

} // namespace engine
