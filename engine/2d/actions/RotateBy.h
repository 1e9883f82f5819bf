#pragma once

#include "engine/2d/actions/RotateAction.h"
#include "engine/base/Create.h"

namespace engine {

// Turns a node by an angle in degrees (clockwise) from its rotation at the start.
class RotateBy : public RotateAction {
    friend struct engine::CreateAccess;

public:
    static RotateBy* create(float duration, float delta);
    // Separate turns for the two rotation skews.
    static RotateBy* create(float duration, float deltaX, float deltaY);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    RotateBy() = default;
    bool init(float duration, float deltaX, float deltaY);

private:
    float deltaX_ = 0.0f;
    float deltaY_ = 0.0f;
};

} // namespace engine
