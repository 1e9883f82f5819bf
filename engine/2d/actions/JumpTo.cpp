/*
 * Moves a node from its position at the start to a fixed end, with hop heights borrowed from
 * JumpBy. Each update computes the position from the stored start and end alone, so moves made by
 * others meanwhile are overwritten.
 */
#include "engine/2d/actions/JumpTo.h"

#include "engine/2d/Node.h"
#include "engine/2d/actions/ActionMath.h"
#include "engine/2d/actions/JumpBy.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"

namespace engine {

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return engine::create<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
    // Refused before anything is stored; zero jumps pass and give a plain straight move.
    if (!Log::check(jumps >= 0, "JumpTo: negative number of jumps")) {
        return false;
    }
    end_ = position;
    height_ = height;
    jumps_ = jumps;
    return initWithDuration(duration);
}

JumpTo* JumpTo::clone() const {
    return create(duration_, end_, height_, jumps_);
}

ActionInterval* JumpTo::reverse() const {
    Log::check(false, "JumpTo has no reverse");
    return nullptr;
}

void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void JumpTo::update(float t) {
    if (target_ == nullptr) {
        return;
    }
    Vec2 position = action_math::lerp(start_, end_, t);
    // At the end no hop is added, so the node lands on the blended end position itself.
    if (t != 1.0f) {
        position.y += JumpBy::hopHeight(t, height_, jumps_);
    }
    target_->setPosition(position);
}

} // namespace engine
