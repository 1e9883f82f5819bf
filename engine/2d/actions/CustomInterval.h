#pragma once

#include "engine/2d/Action.h"
#include "engine/base/Create.h"

#include <functional>

namespace engine {

// An interval action whose every step calls a function with the action and its progress t in
// 0..1; the function reads the node through getTarget(). The duration may be changed while it
// runs: progress follows the new duration, and 0 (or any duration already elapsed) ends the
// action at its next step with t = 1. Set from inside the function, it ends the action right
// after that call.
class CustomInterval : public ActionInterval {
    friend struct engine::CreateAccess;

public:
    using UpdateFunction = std::function<void(CustomInterval& action, float t)>;

    // An empty function makes a plain timer.
    static CustomInterval* create(float duration, UpdateFunction function);

    // Same duration (as it is now) and function, not started.
    CustomInterval* clone() const override;
    // Same function fed with 1 - t, so it plays backwards.
    CustomInterval* reverse() const override;
    void update(float t) override;
    // Negative durations count as 0.
    void setDuration(float duration) override;

    bool isReversed() const { return reversed_; }

protected:
    CustomInterval() = default;
    bool init(float duration, UpdateFunction function, bool reversed);

private:
    UpdateFunction function_;
    bool reversed_ = false;
};

} // namespace engine
