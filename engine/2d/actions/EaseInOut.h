#pragma once

#include "engine/2d/actions/ActionEase.h"

namespace engine {

// Starts and ends slowly, with the rate's power curve on each half.
class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* action, float rate);

    EaseInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
    float getRate() const { return rate_; }

protected:
    EaseInOut() = default;

private:
    float rate_ = 0.0f;
};

} // namespace engine
