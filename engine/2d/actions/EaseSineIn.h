#pragma once

#include "engine/2d/actions/ActionEase.h"
#include "engine/base/Create.h"

namespace engine {

// Starts slowly along a quarter sine wave.
class EaseSineIn : public ActionEase {
    friend struct engine::CreateAccess;

public:
    static EaseSineIn* create(ActionInterval* action);

    EaseSineIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseSineIn() = default;
};

} // namespace engine
