#pragma once

#include "engine/2d/Action.h"
#include "engine/2d/actions/BezierPath.h"
#include "engine/base/Create.h"

namespace engine {

// Moves a node along a cubic Bezier curve whose points are relative to its position at the start.
// Moves made by others meanwhile add to it.
class BezierBy : public ActionInterval {
    friend struct engine::CreateAccess;

public:
    static BezierBy* create(float duration, const BezierPath& path);

    BezierBy* clone() const override;
    // Runs the same curve backwards, from the end to the start.
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierBy() = default;
    bool init(float duration, const BezierPath& path);

private:
    BezierPath path_;
    Vec2 start_;
    // Where this action last put the node.
    Vec2 previous_;
};

} // namespace engine
