#pragma once

#include "engine/2d/actions/ActionEase.h"
#include "engine/base/Create.h"

namespace engine {

// Bounces at the start and at the end.
class EaseBounceInOut : public ActionEase {
    friend struct engine::CreateAccess;

public:
    static EaseBounceInOut* create(ActionInterval* action);

    EaseBounceInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBounceInOut() = default;
};

} // namespace engine
