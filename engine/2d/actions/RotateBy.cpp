#include "engine/2d/actions/RotateBy.h"

#include "engine/2d/Node.h"
#include "engine/2d/actions/ActionMath.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float delta) {
    return create(duration, delta, delta);
}

RotateBy* RotateBy::create(float duration, float deltaX, float deltaY) {
    auto* action = new RotateBy;
    if (!action->init(duration, deltaX, deltaY)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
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
    ActionInterval::startWithTarget(target);
    startX_ = target->getRotationSkewX();
    startY_ = target->getRotationSkewY();
    endX_ = startX_ + deltaX_;
    endY_ = startY_ + deltaY_;
}

void RotateBy::update(float t) {
    if (target_ == nullptr) {
        return;
    }
    const float x = action_math::lerp(startX_, endX_, t);
    const float y = action_math::lerp(startY_, endY_, t);
    if (x == y) {
        target_->setRotation(x);
    } else {
        target_->setRotationSkewX(x);
        target_->setRotationSkewY(y);
    }
}

} // namespace engine
