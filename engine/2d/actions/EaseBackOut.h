#pragma once

#include "engine/2d/actions/ActionEase.h"

namespace engine {

// Overshoots the end a little and comes back.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);

    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBackOut() = default;
};

} // namespace engine
