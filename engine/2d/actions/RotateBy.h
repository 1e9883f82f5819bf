#pragma once

#include "engine/2d/Action.h"

namespace engine {

// Turns a node by an angle in degrees (clockwise) from its rotation at the start.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float delta);
    // Separate turns for the two rotation skews.
    static RotateBy* create(float duration, float deltaX, float deltaY);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy() = default;
    bool init(float duration, float deltaX, float deltaY);

private:
    float deltaX_ = 0.0f;
    float deltaY_ = 0.0f;
    float startX_ = 0.0f;
    float startY_ = 0.0f;
    float endX_ = 0.0f;
    float endY_ = 0.0f;
};

} // namespace engine
