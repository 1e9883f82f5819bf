#pragma once

#include "engine/2d/actions/ActionEase.h"
#include "engine/base/Create.h"

namespace engine {

// Starts and ends slowly along a half sine wave.
class EaseSineInOut : public ActionEase {
    friend struct engine::CreateAccess;

public:
    static EaseSineInOut* create(ActionInterval* action);

    EaseSineInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseSineInOut() = default;
};

} // namespace engine
