/*
 * Eases an inner action along easing::backInOut. The curve is its own mirror image, so reverse
 * keeps this class and only the inner action is turned round.
 */
#include "engine/2d/actions/EaseBackInOut.h"

#include "engine/2d/actions/EaseCurves.h"
#include "engine/base/Create.h"

namespace engine {

EaseBackInOut* EaseBackInOut::create(ActionInterval* action) {
    return engine::createWith<EaseBackInOut>(&EaseBackInOut::initWithAction, action);
}

EaseBackInOut* EaseBackInOut::clone() const {
    return create(inner_->clone());
}

ActionEase* EaseBackInOut::reverse() const {
    return EaseBackInOut::create(inner_->reverse());
}

float EaseBackInOut::ease(float t) const {
    return easing::backInOut(t);
}

} // namespace engine
