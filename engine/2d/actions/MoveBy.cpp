/*
 * Moves a node by a displacement while keeping changes made by others. Each update compares the
 * node's position with the one this action last wrote, shifts the base by the difference, and then
 * places the node.
 */
#include "engine/2d/actions/MoveBy.h"

#include "engine/2d/Node.h"
#include "engine/2d/actions/ActionMath.h"
#include "engine/base/Create.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return engine::create<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

MoveBy* MoveBy::clone() const {
    return create(duration_, delta_);
}

MoveBy* MoveBy::reverse() const {
    return create(duration_, -delta_);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    // Makes the first update see no outside movement.
    previous_ = start_;
}

void MoveBy::update(float t) {
    if (target_ == nullptr) {
        return;
    }
    // Unchanged when nothing else moved the node, so the end stays exactly start + delta.
    start_ += target_->getPosition() - previous_;
    // Stored before it is written, as the next update measures against it.
    previous_ = action_math::lerp(start_, start_ + delta_, t);
    target_->setPosition(previous_);
}

} // namespace engine
