/*
 * Eases an inner action along easing::backIn. A clone wraps a clone of the inner action, while
 * reversing wraps the reversed inner action in EaseBackOut, the mirrored curve.
 */
#include "engine/2d/actions/EaseBackIn.h"

#include "engine/2d/actions/EaseBackOut.h"
#include "engine/2d/actions/EaseCurves.h"
#include "engine/base/Create.h"

namespace engine {

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    return engine::createWith<EaseBackIn>(&EaseBackIn::initWithAction, action);
}

EaseBackIn* EaseBackIn::clone() const {
    return create(inner_->clone());
}

ActionEase* EaseBackIn::reverse() const {
    return EaseBackOut::create(inner_->reverse());
}

float EaseBackIn::ease(float t) const {
    return easing::backIn(t);
}

} // namespace engine
