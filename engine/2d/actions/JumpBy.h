#pragma once

#include "engine/2d/Action.h"
#include "engine/base/Create.h"
#include "engine/base/Vec2.h"

namespace engine {

// Moves a node by a displacement in a number of parabolic hops of a given height (a negative
// height hops down). A zero displacement jumps in place. Moves made by others meanwhile add to it.
class JumpBy : public ActionInterval {
    friend struct engine::CreateAccess;

public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);

    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

    // Height above the straight path after progress t of `jumps` hops of `height`.
    static float hopHeight(float t, float height, int jumps);

protected:
    JumpBy() = default;
    bool init(float duration, const Vec2& delta, float height, int jumps);

private:
    Vec2 delta_;
    float height_ = 0.0f;
    int jumps_ = 1;
    Vec2 start_;
    // Where this action last put the node.
    Vec2 previous_;
};

} // namespace engine
