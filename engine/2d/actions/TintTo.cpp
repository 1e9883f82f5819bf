/*
 * Fades the target's colour to the fixed end_. startWithTarget() reads start_ from the node, so
 * each start fades from the colour found then, and clone() needs to carry over only the duration
 * and end colour.
 */
#include "engine/2d/actions/TintTo.h"

#include "engine/2d/Node.h"
#include "engine/2d/actions/ActionMath.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"

namespace engine {

TintTo* TintTo::create(float duration, const Color3B& color) {
    return engine::create<TintTo>(duration, color);
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B{red, green, blue});
}

bool TintTo::init(float duration, const Color3B& color) {
    end_ = color;
    return initWithDuration(duration);
}

TintTo* TintTo::clone() const {
    return create(duration_, end_);
}

ActionInterval* TintTo::reverse() const {
    // The constant false makes each call report itself; a Sequence or Spawn holding this action
    // then returns null from its own reverse().
    Log::check(false, "TintTo has no reverse");
    return nullptr;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (target_ != nullptr) {
        target_->setColor({action_math::lerpChannel(start_.r, end_.r, t),
                           action_math::lerpChannel(start_.g, end_.g, t),
                           action_math::lerpChannel(start_.b, end_.b, t)});
    }
}

} // namespace engine
