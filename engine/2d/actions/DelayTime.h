#pragma once

#include "engine/2d/Action.h"
#include "engine/base/Create.h"

namespace engine {

// Waits; a zero delay ends at the first action update after it starts.
class DelayTime : public ActionInterval {
    friend struct engine::CreateAccess;

public:
    static DelayTime* create(float duration);

    DelayTime* clone() const override;
    DelayTime* reverse() const override;

protected:
    DelayTime() = default;
};

} // namespace engine
