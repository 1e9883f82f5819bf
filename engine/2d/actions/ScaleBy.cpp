/*
 * Multiplies a node's scales by fixed factors. The end scales are worked out once when the action
 * starts, and update blends towards them, overwriting scale changes made by others meanwhile.
 */
#include "engine/2d/actions/ScaleBy.h"

#include "engine/2d/Node.h"
#include "engine/2d/actions/ActionMath.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return engine::create<ScaleBy>(duration, factorX, factorY);
}

bool ScaleBy::init(float duration, float factorX, float factorY) {
    factorX_ = factorX;
    factorY_ = factorY;
    return initWithDuration(duration);
}

ScaleBy* ScaleBy::clone() const {
    return create(duration_, factorX_, factorY_);
}

ScaleBy* ScaleBy::reverse() const {
    // Guards the divisions below; one zero factor is enough to refuse.
    if (!Log::check(factorX_ != 0.0f && factorY_ != 0.0f, "ScaleBy by 0 has no reverse")) {
        return nullptr;
    }
    // Factors 2 and 4 give 0.5 and 0.25.
    return create(duration_, 1.0f / factorX_, 1.0f / factorY_);
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // A scale of 3 with factor 2 ends at 6; a start scale of 0 stays 0 whatever the factor.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

void ScaleBy::update(float t) {
    if (target_ != nullptr) {
        target_->setScale(action_math::lerp(startX_, endX_, t), action_math::lerp(startY_, endY_, t));
    }
}

} // namespace engine
