#pragma once

#include "engine/base/Vec2.h"

namespace engine {

// The two control points and the end point of a cubic Bezier curve; its start is where the node
// is when the action starts.
struct BezierPath {
    Vec2 control1;
    Vec2 control2;
    Vec2 end;

    // The curve's point at t from `start`; t = 0 gives `start` and t = 1 gives `end` exactly.
    Vec2 pointAt(const Vec2& start, float t) const {
        const float u = 1.0f - t;
        const float a = u * u * u;
        const float b = 3.0f * t * u * u;
        const float c = 3.0f * t * t * u;
        const float d = t * t * t;
        return {a * start.x + b * control1.x + c * control2.x + d * end.x,
                a * start.y + b * control1.y + c * control2.y + d * end.y};
    }
};

} // namespace engine
