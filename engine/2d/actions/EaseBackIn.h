#pragma once

#include "engine/2d/actions/ActionEase.h"
#include "engine/base/Create.h"

namespace engine {

// Pulls back a little before going forward.
class EaseBackIn : public ActionEase {
    friend struct engine::CreateAccess;

public:
    static EaseBackIn* create(ActionInterval* action);

    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBackIn() = default;
};

} // namespace engine
