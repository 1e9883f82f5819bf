/*
 * Moves a node in a straight line between the position read when the action starts and the end
 * given at creation. Update uses just these two points, so other moves made during the run are
 * overwritten.
 */
#include "engine/2d/actions/MoveTo.h"

#include "engine/2d/Node.h"
#include "engine/2d/actions/ActionMath.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return engine::create<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    end_ = position;
    return initWithDuration(duration);
}

MoveTo* MoveTo::clone() const {
    return create(duration_, end_);
}

ActionInterval* MoveTo::reverse() const {
    Log::check(false, "MoveTo has no reverse");
    return nullptr;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at each start, so a clone or a rerun needs no start position.
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (target_ != nullptr) {
        target_->setPosition(action_math::lerp(start_, end_, t));
    }
}

} // namespace engine
