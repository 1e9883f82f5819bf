#pragma once

#include "engine/2d/Action.h"
#include "engine/2d/actions/BezierPath.h"
#include "engine/base/Create.h"

namespace engine {

// Moves a node along a cubic Bezier curve with absolute control and end points, from wherever it
// is when the action starts.
class BezierTo : public ActionInterval {
    friend struct engine::CreateAccess;

public:
    static BezierTo* create(float duration, const BezierPath& path);

    BezierTo* clone() const override;
    // Null: the start is only known once running.
    ActionInterval* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierTo() = default;
    bool init(float duration, const BezierPath& path);

private:
    BezierPath path_;
    Vec2 start_;
};

} // namespace engine
