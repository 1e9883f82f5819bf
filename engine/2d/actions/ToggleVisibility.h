#pragma once

#include "engine/2d/Action.h"
#include "engine/base/Create.h"

namespace engine {

// Flips a node's visibility; its own reverse.
class ToggleVisibility : public ActionInstant {
    friend struct engine::CreateAccess;

public:
    static ToggleVisibility* create();

    ToggleVisibility* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    ToggleVisibility() = default;
};

} // namespace engine
