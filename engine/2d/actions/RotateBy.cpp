/*
 * Turns a node by fixed amounts. It reads both skews when the action starts and gives the start
 * and end angles to RotateAction, which does the updates.
 */
#include "engine/2d/actions/RotateBy.h"

#include "engine/2d/Node.h"
#include "engine/base/Create.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float delta) {
    return create(duration, delta, delta);
}

RotateBy* RotateBy::create(float duration, float deltaX, float deltaY) {
    return engine::create<RotateBy>(duration, deltaX, deltaY);
}

bool RotateBy::init(float duration, float deltaX, float deltaY) {
    deltaX_ = deltaX;
    deltaY_ = deltaY;
    return initWithDuration(duration);
}

RotateBy* RotateBy::clone() const {
    return create(duration_, deltaX_, deltaY_);
}

RotateBy* RotateBy::reverse() const {
    return create(duration_, -deltaX_, -deltaY_);
}

void RotateBy::startWithTarget(Node* target) {
    RotateAction::startWithTarget(target);
    const float startX = target->getRotationSkewX();
    const float startY = target->getRotationSkewY();
    // The sum is not wrapped: from 90, a delta of 720 ends at 810, two full turns later.
    setAngles(startX, startX + deltaX_, startY, startY + deltaY_);
}

} // namespace engine
