/*
 * Eases an inner action along easing::bounceIn. Reversing must change both parts: the inner action
 * is reversed and the curve becomes EaseBounceOut, so the bounces move to the other end.
 */
#include "engine/2d/actions/EaseBounceIn.h"

#include "engine/2d/actions/EaseBounceOut.h"
#include "engine/2d/actions/EaseCurves.h"
#include "engine/base/Create.h"

namespace engine {

EaseBounceIn* EaseBounceIn::create(ActionInterval* action) {
    return engine::createWith<EaseBounceIn>(&EaseBounceIn::initWithAction, action);
}

EaseBounceIn* EaseBounceIn::clone() const {
    return create(inner_->clone());
}

ActionEase* EaseBounceIn::reverse() const {
    return EaseBounceOut::create(inner_->reverse());
}

float EaseBounceIn::ease(float t) const {
    return easing::bounceIn(t);
}

} // namespace engine
