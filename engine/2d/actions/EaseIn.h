#pragma once

#include "engine/2d/actions/ActionEase.h"

namespace engine {

// Starts slowly: t to the power of the rate.
class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);

    EaseIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
    float getRate() const { return rate_; }

protected:
    EaseIn() = default;

private:
    float rate_ = 0.0f;
};

} // namespace engine
