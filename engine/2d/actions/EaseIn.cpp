/*
 * Eases an inner action along easing::rateIn with a stored rate.
 */
#include "engine/2d/actions/EaseIn.h"

#include "engine/2d/actions/EaseCurves.h"
#include "engine/2d/actions/EaseOut.h"

namespace engine {

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    auto* created = new EaseIn;
    if (!created->initWithAction(action)) {
        delete created;
        return nullptr;
    }
    created->rate_ = rate;
    created->autorelease();
    return created;
}

EaseIn* EaseIn::clone() const {
    return create(inner_->clone(), rate_);
}

ActionEase* EaseIn::reverse() const {
    // The rate goes over unchanged, not as its reciprocal, because rateOut itself divides one by
    // it.
    return EaseOut::create(inner_->reverse(), rate_);
}

float EaseIn::ease(float t) const {
    return easing::rateIn(t, rate_);
}

} // namespace engine
