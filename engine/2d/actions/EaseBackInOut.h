#pragma once

#include "engine/2d/actions/ActionEase.h"
#include "engine/base/Create.h"

namespace engine {

// Pulls back at the start and overshoots at the end.
class EaseBackInOut : public ActionEase {
    friend struct engine::CreateAccess;

public:
    static EaseBackInOut* create(ActionInterval* action);

    EaseBackInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBackInOut() = default;
};

} // namespace engine
