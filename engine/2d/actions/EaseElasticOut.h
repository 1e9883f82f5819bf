#pragma once

#include "engine/2d/actions/ActionEase.h"
#include "engine/2d/actions/EaseCurves.h"

namespace engine {

// Springs past the end and settles with fading oscillations of the period.
class EaseElasticOut : public ActionEase {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = easing::kElasticPeriod);

    EaseElasticOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
    float getPeriod() const { return period_; }

protected:
    EaseElasticOut() = default;

private:
    float period_ = 0.0f;
};

} // namespace engine
