/*
 * Eases an inner action along easing::sineIn. Reversing swaps in EaseSineOut around the reversed
 * inner action, so a slow start becomes a slow end.
 */
#include "engine/2d/actions/EaseSineIn.h"

#include "engine/2d/actions/EaseCurves.h"
#include "engine/2d/actions/EaseSineOut.h"
#include "engine/base/Create.h"

namespace engine {

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    return engine::createWith<EaseSineIn>(&EaseSineIn::initWithAction, action);
}

EaseSineIn* EaseSineIn::clone() const {
    return create(inner_->clone());
}

ActionEase* EaseSineIn::reverse() const {
    return EaseSineOut::create(inner_->reverse());
}

float EaseSineIn::ease(float t) const {
    return easing::sineIn(t);
}

} // namespace engine
