/*
 * Eases an inner action along easing::elasticInOut with a stored period. The curve mirrors itself,
 * so reverse keeps the class and the period.
 */
#include "engine/2d/actions/EaseElasticInOut.h"

#include "engine/2d/actions/EaseCurves.h"

namespace engine {

EaseElasticInOut* EaseElasticInOut::create(ActionInterval* action, float period) {
    auto* created = new EaseElasticInOut;
    if (!created->initWithAction(action)) {
        delete created;
        return nullptr;
    }
    // Set before the object is handed out, as the field starts at 0, which means linear.
    created->period_ = period;
    created->autorelease();
    return created;
}

EaseElasticInOut* EaseElasticInOut::clone() const {
    return create(inner_->clone(), period_);
}

ActionEase* EaseElasticInOut::reverse() const {
    return EaseElasticInOut::create(inner_->reverse(), period_);
}

float EaseElasticInOut::ease(float t) const {
    return easing::elasticInOut(t, period_);
}

} // namespace engine
