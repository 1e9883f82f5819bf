#pragma once

#include "engine/2d/Action.h"
#include "engine/base/Create.h"

namespace engine {

class ProgressTimer;

// Moves a ProgressTimer's percentage from its value at the start to a fixed one.
class ProgressTo : public ActionInterval {
    friend struct engine::CreateAccess;

public:
    static ProgressTo* create(float duration, float percentage);

    ProgressTo* clone() const override;
    // Null: the start is only known once running.
    ActionInterval* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ProgressTo() = default;
    bool init(float duration, float percentage);

private:
    ProgressTimer* timer_ = nullptr;
    float from_ = 0.0f;
    float to_ = 0.0f;
};

} // namespace engine
