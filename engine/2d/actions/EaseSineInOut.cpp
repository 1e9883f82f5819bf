/*
 * Eases an inner action along easing::sineInOut. Being slow at both ends, the curve reads the same
 * backwards, so reverse changes only the inner action.
 */
#include "engine/2d/actions/EaseSineInOut.h"

#include "engine/2d/actions/EaseCurves.h"
#include "engine/base/Create.h"

namespace engine {

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    return engine::createWith<EaseSineInOut>(&EaseSineInOut::initWithAction, action);
}

EaseSineInOut* EaseSineInOut::clone() const {
    return create(inner_->clone());
}

ActionEase* EaseSineInOut::reverse() const {
    return EaseSineInOut::create(inner_->reverse());
}

float EaseSineInOut::ease(float t) const {
    return easing::sineInOut(t);
}

} // namespace engine
