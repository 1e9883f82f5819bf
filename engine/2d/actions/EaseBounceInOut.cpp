/*
 * Eases an inner action along easing::bounceInOut. Since the curve looks the same from both ends,
 * reverse builds this class again and reverses only the inner action.
 */
#include "engine/2d/actions/EaseBounceInOut.h"

#include "engine/2d/actions/EaseCurves.h"
#include "engine/base/Create.h"

namespace engine {

EaseBounceInOut* EaseBounceInOut::create(ActionInterval* action) {
    return engine::createWith<EaseBounceInOut>(&EaseBounceInOut::initWithAction, action);
}

EaseBounceInOut* EaseBounceInOut::clone() const {
    return create(inner_->clone());
}

ActionEase* EaseBounceInOut::reverse() const {
    return EaseBounceInOut::create(inner_->reverse());
}

float EaseBounceInOut::ease(float t) const {
    return easing::bounceInOut(t);
}

} // namespace engine
