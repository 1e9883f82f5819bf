#pragma once

#include "engine/2d/Action.h"
#include "engine/base/Create.h"
#include "engine/base/Vec2.h"

namespace engine {

// Moves a node by a displacement from wherever it is when the action starts. Moves made by others
// meanwhile (another action in a spawn, a setter) add to it instead of being overwritten.
class MoveBy : public ActionInterval {
    friend struct engine::CreateAccess;

public:
    static MoveBy* create(float duration, const Vec2& delta);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy() = default;
    bool init(float duration, const Vec2& delta);

private:
    Vec2 delta_;
    Vec2 start_;
    // Where this action last put the node.
    Vec2 previous_;
};

} // namespace engine
