#pragma once

#include "engine/2d/actions/ActionEase.h"
#include "engine/2d/actions/EaseCurves.h"

namespace engine {

// Winds up with growing oscillations of the period, then goes.
class EaseElasticIn : public ActionEase {
public:
    static EaseElasticIn* create(ActionInterval* action, float period = easing::kElasticPeriod);

    EaseElasticIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
    float getPeriod() const { return period_; }

protected:
    EaseElasticIn() = default;

private:
    float period_ = 0.0f;
};

} // namespace engine
