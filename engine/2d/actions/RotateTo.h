#pragma once

#include "engine/2d/actions/RotateAction.h"
#include "engine/base/Create.h"

namespace engine {

// Turns a node to an angle in degrees (clockwise). The start angle is reduced modulo 360 keeping
// its sign, and the turn is wrapped once by 360 when it exceeds 180 either way; so 0 to 1080 turns
// 720 degrees, 360 to 0 does not move, and a turn without wrapping ends exactly on the target.
class RotateTo : public RotateAction {
    friend struct engine::CreateAccess;

public:
    static RotateTo* create(float duration, float angle);
    // Separate targets for the two rotation skews.
    static RotateTo* create(float duration, float angleX, float angleY);

    RotateTo* clone() const override;
    // Null: the start is only known once running.
    ActionInterval* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    RotateTo() = default;
    bool init(float duration, float angleX, float angleY);

private:
    float targetX_ = 0.0f;
    float targetY_ = 0.0f;
};

} // namespace engine
