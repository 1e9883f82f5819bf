/*
 * Eases an inner action along easing::backOut. Clones copy the inner action first, and reverse
 * pairs the reversed inner action with EaseBackIn, whose curve mirrors this one.
 */
#include "engine/2d/actions/EaseBackOut.h"

#include "engine/2d/actions/EaseBackIn.h"
#include "engine/2d/actions/EaseCurves.h"
#include "engine/base/Create.h"

namespace engine {

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return engine::createWith<EaseBackOut>(&EaseBackOut::initWithAction, action);
}

EaseBackOut* EaseBackOut::clone() const {
    return create(inner_->clone());
}

ActionEase* EaseBackOut::reverse() const {
    return EaseBackIn::create(inner_->reverse());
}

float EaseBackOut::ease(float t) const {
    return easing::backOut(t);
}

} // namespace engine
