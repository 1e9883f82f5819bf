/*
 * Turns a node to fixed angles. When the action starts, computeTurn picks a start and an end for
 * each skew from its current value, and RotateAction then blends between them.
 */
#include "engine/2d/actions/RotateTo.h"

#include "engine/2d/Node.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"

#include <cmath>

namespace engine {

namespace {

struct Turn {
    float start;
    float end;
};

Turn computeTurn(float current, float target) {
    // fmod keeps the sign of its first argument, as the rule asks.
    const float start = std::fmod(current, 360.0f);
    const float diff = target - start;
    if (diff > 180.0f) {
        // From 10 to 350 the difference is 340, so the end becomes -10 and the node turns back 20.
        return {start, target - 360.0f};
    }
    if (diff < -180.0f) {
        // From 350 to 10 the end becomes 370. A later action reduces that to 10 again.
        return {start, target + 360.0f};
    }
    return {start, target};
}

} // namespace

RotateTo* RotateTo::create(float duration, float angle) {
    return create(duration, angle, angle);
}

RotateTo* RotateTo::create(float duration, float angleX, float angleY) {
    return engine::create<RotateTo>(duration, angleX, angleY);
}

bool RotateTo::init(float duration, float angleX, float angleY) {
    targetX_ = angleX;
    targetY_ = angleY;
    return initWithDuration(duration);
}

RotateTo* RotateTo::clone() const {
    return create(duration_, targetX_, targetY_);
}

ActionInterval* RotateTo::reverse() const {
    Log::check(false, "RotateTo has no reverse");
    return nullptr;
}

void RotateTo::startWithTarget(Node* target) {
    RotateAction::startWithTarget(target);
    // Each skew is wrapped by itself, so the two may turn in opposite directions.
    const Turn x = computeTurn(target->getRotationSkewX(), targetX_);
    const Turn y = computeTurn(target->getRotationSkewY(), targetY_);
    setAngles(x.start, x.end, y.start, y.end);
}

} // namespace engine
