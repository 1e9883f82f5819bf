#pragma once

#include "engine/2d/actions/ActionEase.h"

namespace engine {

// Pulls back a little before going forward.
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);

    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBackIn() = default;
};

} // namespace engine
