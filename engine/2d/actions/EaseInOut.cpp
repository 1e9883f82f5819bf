/*
 * Eases an inner action along easing::rateInOut with a stored rate. The two halves of the curve
 * mirror each other, so reverse needs only the reversed inner action and the same rate.
 */
#include "engine/2d/actions/EaseInOut.h"

#include "engine/2d/actions/EaseCurves.h"

namespace engine {

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    auto* created = new EaseInOut;
    if (!created->initWithAction(action)) {
        delete created;
        return nullptr;
    }
    created->rate_ = rate;
    created->autorelease();
    return created;
}

EaseInOut* EaseInOut::clone() const {
    return create(inner_->clone(), rate_);
}

ActionEase* EaseInOut::reverse() const {
    return EaseInOut::create(inner_->reverse(), rate_);
}

float EaseInOut::ease(float t) const {
    return easing::rateInOut(t, rate_);
}

} // namespace engine
