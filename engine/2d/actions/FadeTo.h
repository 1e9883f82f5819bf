#pragma once

#include "engine/2d/Action.h"
#include "engine/base/Create.h"

#include <cstdint>

namespace engine {

// Changes a node's opacity from its value at the start to a fixed one.
class FadeTo : public ActionInterval {
    friend struct engine::CreateAccess;

public:
    static FadeTo* create(float duration, uint8_t opacity);

    FadeTo* clone() const override;
    // Null: the start is only known once running.
    ActionInterval* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;
    bool init(float duration, uint8_t opacity);

    uint8_t startOpacity_ = 255;
    uint8_t endOpacity_ = 255;
};

} // namespace engine
