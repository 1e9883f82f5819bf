#pragma once

#include "engine/2d/Action.h"

namespace engine {

// Flips a node's visibility; its own reverse.
class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();

    ToggleVisibility* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    ToggleVisibility() = default;
};

} // namespace engine
