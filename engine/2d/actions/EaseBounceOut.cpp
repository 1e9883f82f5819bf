/*
 * Eases an inner action along easing::bounceOut. Reversing must change both parts: the inner
 * action is reversed and the curve becomes EaseBounceIn, so the bounces move to the start.
 */
#include "engine/2d/actions/EaseBounceOut.h"

#include "engine/2d/actions/EaseBounceIn.h"
#include "engine/2d/actions/EaseCurves.h"
#include "engine/base/Create.h"

namespace engine {

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    return engine::createWith<EaseBounceOut>(&EaseBounceOut::initWithAction, action);
}

EaseBounceOut* EaseBounceOut::clone() const {
    return create(inner_->clone());
}

ActionEase* EaseBounceOut::reverse() const {
    return EaseBounceIn::create(inner_->reverse());
}

float EaseBounceOut::ease(float t) const {
    return easing::bounceOut(t);
}

} // namespace engine
