#pragma once

#include "engine/2d/Action.h"
#include "engine/base/Create.h"
#include "engine/base/Vec2.h"

namespace engine {

// Moves a node to a position in a number of parabolic hops of a given height (a negative height
// hops down), from wherever it is when the action starts.
class JumpTo : public ActionInterval {
    friend struct engine::CreateAccess;

public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);

    JumpTo* clone() const override;
    // Null: the start is only known once running.
    ActionInterval* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpTo() = default;
    bool init(float duration, const Vec2& position, float height, int jumps);

private:
    Vec2 end_;
    float height_ = 0.0f;
    int jumps_ = 1;
    Vec2 start_;
};

} // namespace engine
