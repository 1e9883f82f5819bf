/*
 * Blends two skew angles and writes them to the target. Subclasses must call setAngles at each
 * start, before update runs.
 */
#include "engine/2d/actions/RotateAction.h"

#include "engine/2d/Node.h"
#include "engine/2d/actions/ActionMath.h"

namespace engine {

void RotateAction::setAngles(float startX, float endX, float startY, float endY) {
    startX_ = startX;
    endX_ = endX;
    startY_ = startY;
    endY_ = endY;
}

void RotateAction::update(float t) {
    if (target_ == nullptr) {
        return;
    }
    // Both axes use the same formula, so equal start and end pairs compare exactly equal below.
    const float x = action_math::lerp(startX_, endX_, t);
    const float y = action_math::lerp(startY_, endY_, t);
    // Equal skews stay one rotation.
    if (x == y) {
        target_->setRotation(x);
    } else {
        target_->setRotationSkewX(x);
        target_->setRotationSkewY(y);
    }
}

} // namespace engine
