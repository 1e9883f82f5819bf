/*
 * Shifts the target's colour by signed channel offsets over the duration. startWithTarget() reads
 * the current colour and fixes both ends of the fade, and update() blends between them, so a start
 * must come first.
 */
#include "engine/2d/actions/TintBy.h"

#include "engine/2d/Node.h"
#include "engine/2d/actions/ActionMath.h"
#include "engine/base/Create.h"

namespace engine {

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    return engine::create<TintBy>(duration, deltaRed, deltaGreen, deltaBlue);
}

bool TintBy::init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    deltaRed_ = deltaRed;
    deltaGreen_ = deltaGreen;
    deltaBlue_ = deltaBlue;
    return initWithDuration(duration);
}

TintBy* TintBy::clone() const {
    return create(duration_, deltaRed_, deltaGreen_, deltaBlue_);
}

TintBy* TintBy::reverse() const {
    // Negating an int16_t yields an int, hence the casts.
    return create(duration_, static_cast<int16_t>(-deltaRed_), static_cast<int16_t>(-deltaGreen_),
                  static_cast<int16_t>(-deltaBlue_));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
    // The end is clamped once, not each step: red 200 with a delta of 100 fades to 255 over the
    // full duration. Reversing from there gives 155, not 200.
    end_ = {action_math::clampChannel(start_.r + deltaRed_),
            action_math::clampChannel(start_.g + deltaGreen_),
            action_math::clampChannel(start_.b + deltaBlue_)};
}

void TintBy::update(float t) {
    if (target_ != nullptr) {
        target_->setColor({action_math::lerpChannel(start_.r, end_.r, t),
                           action_math::lerpChannel(start_.g, end_.g, t),
                           action_math::lerpChannel(start_.b, end_.b, t)});
    }
}

} // namespace engine
