/*
 * Brings a node's scales to fixed values. The ends are given at creation, the starts are read when
 * the action starts, and update blends between them.
 */
#include "engine/2d/actions/ScaleTo.h"

#include "engine/2d/Node.h"
#include "engine/2d/actions/ActionMath.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return engine::create<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

ActionInterval* ScaleTo::reverse() const {
    Log::check(false, "ScaleTo has no reverse");
    return nullptr;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at each start, so a second run from the end scale changes nothing.
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (target_ != nullptr) {
        // Both axes are written together, so a change by others to either one is overwritten. From
        // 1 to 3, t = 0.5 gives 2.
        target_->setScale(action_math::lerp(startX_, endX_, t), action_math::lerp(startY_, endY_, t));
    }
}

} // namespace engine
