#pragma once

#include "engine/2d/actions/ActionEase.h"
#include "engine/2d/actions/EaseCurves.h"

namespace engine {

// Elastic at both ends, with oscillations of the period.
class EaseElasticInOut : public ActionEase {
public:
    static EaseElasticInOut* create(ActionInterval* action, float period = easing::kElasticPeriod);

    EaseElasticInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
    float getPeriod() const { return period_; }

protected:
    EaseElasticInOut() = default;

private:
    float period_ = 0.0f;
};

} // namespace engine
