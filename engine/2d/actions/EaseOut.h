#pragma once

#include "engine/2d/actions/ActionEase.h"

namespace engine {

// Ends slowly: t to the power of one over the rate.
class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);

    EaseOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
    float getRate() const { return rate_; }

protected:
    EaseOut() = default;

private:
    float rate_ = 0.0f;
};

} // namespace engine
