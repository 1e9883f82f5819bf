/*
 * Eases an inner action along easing::rateOut with a stored rate, which clone and reverse both
 * keep.
 */
#include "engine/2d/actions/EaseOut.h"

#include "engine/2d/actions/EaseCurves.h"
#include "engine/2d/actions/EaseIn.h"

namespace engine {

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    auto* created = new EaseOut;
    // On failure the caller gets null and the object is deleted, since autorelease has not been
    // called.
    if (!created->initWithAction(action)) {
        delete created;
        return nullptr;
    }
    created->rate_ = rate;
    created->autorelease();
    return created;
}

EaseOut* EaseOut::clone() const {
    return create(inner_->clone(), rate_);
}

ActionEase* EaseOut::reverse() const {
    return EaseIn::create(inner_->reverse(), rate_);
}

float EaseOut::ease(float t) const {
    return easing::rateOut(t, rate_);
}

} // namespace engine
