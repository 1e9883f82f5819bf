/*
 * Eases an inner action along easing::sineOut. Reversing swaps in EaseSineIn around the reversed
 * inner action, so the slow end becomes a slow start.
 */
#include "engine/2d/actions/EaseSineOut.h"

#include "engine/2d/actions/EaseCurves.h"
#include "engine/2d/actions/EaseSineIn.h"
#include "engine/base/Create.h"

namespace engine {

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    return engine::createWith<EaseSineOut>(&EaseSineOut::initWithAction, action);
}

EaseSineOut* EaseSineOut::clone() const {
    return create(inner_->clone());
}

ActionEase* EaseSineOut::reverse() const {
    return EaseSineIn::create(inner_->reverse());
}

float EaseSineOut::ease(float t) const {
    return easing::sineOut(t);
}

} // namespace engine
