/*
 * Eases an inner action along easing::elasticOut with a stored period. Reversing gives an
 * EaseElasticIn of the same period around the reversed inner action.
 */
#include "engine/2d/actions/EaseElasticOut.h"

#include "engine/2d/actions/EaseCurves.h"
#include "engine/2d/actions/EaseElasticIn.h"

namespace engine {

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    auto* created = new EaseElasticOut;
    if (!created->initWithAction(action)) {
        // Autorelease comes only after a successful init, so this path deletes directly.
        delete created;
        return nullptr;
    }
    created->period_ = period;
    created->autorelease();
    return created;
}

EaseElasticOut* EaseElasticOut::clone() const {
    return create(inner_->clone(), period_);
}

ActionEase* EaseElasticOut::reverse() const {
    return EaseElasticIn::create(inner_->reverse(), period_);
}

float EaseElasticOut::ease(float t) const {
    return easing::elasticOut(t, period_);
}

} // namespace engine
