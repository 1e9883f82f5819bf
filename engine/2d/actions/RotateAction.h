#pragma once

#include "engine/2d/Action.h"

namespace engine {

// Base of RotateBy and RotateTo: turns the two rotation skews of the target each from a start to an
// end angle (degrees, clockwise), which the subclass sets when the action starts.
class RotateAction : public ActionInterval {
public:
    void update(float t) override;

protected:
    RotateAction() = default;
    void setAngles(float startX, float endX, float startY, float endY);

private:
    float startX_ = 0.0f;
    float startY_ = 0.0f;
    float endX_ = 0.0f;
    float endY_ = 0.0f;
};

} // namespace engine
