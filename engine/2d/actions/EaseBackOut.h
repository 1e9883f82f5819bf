#pragma once

#include "engine/2d/actions/ActionEase.h"
#include "engine/base/Create.h"

namespace engine {

// Overshoots the end a little and comes back.
class EaseBackOut : public ActionEase {
    friend struct engine::CreateAccess;

public:
    static EaseBackOut* create(ActionInterval* action);

    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBackOut() = default;
};

} // namespace engine
