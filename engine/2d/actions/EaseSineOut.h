#pragma once

#include "engine/2d/actions/ActionEase.h"
#include "engine/base/Create.h"

namespace engine {

// Ends slowly along a quarter sine wave.
class EaseSineOut : public ActionEase {
    friend struct engine::CreateAccess;

public:
    static EaseSineOut* create(ActionInterval* action);

    EaseSineOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseSineOut() = default;
};

} // namespace engine
