/*
 * Eases an inner action along easing::elasticIn with a stored period. Both clone and reverse pass
 * the period on, the latter to EaseElasticOut.
 */
#include "engine/2d/actions/EaseElasticIn.h"

#include "engine/2d/actions/EaseCurves.h"
#include "engine/2d/actions/EaseElasticOut.h"

namespace engine {

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    auto* created = new EaseElasticIn;
    if (!created->initWithAction(action)) {
        // Not autoreleased yet, so a failed init has to free the object here.
        delete created;
        return nullptr;
    }
    created->period_ = period;
    created->autorelease();
    return created;
}

EaseElasticIn* EaseElasticIn::clone() const {
    return create(inner_->clone(), period_);
}

ActionEase* EaseElasticIn::reverse() const {
    return EaseElasticOut::create(inner_->reverse(), period_);
}

float EaseElasticIn::ease(float t) const {
    return easing::elasticIn(t, period_);
}

} // namespace engine
