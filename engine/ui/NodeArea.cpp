/*
 * Maps a rectangle from node space to world space, for hit tests and for its bounding box. Both
 * work from transformed corners and keep no state; the Node overload of contains only adds the
 * null check and the node's own transform.
 */
#include "engine/ui/NodeArea.h"

#include "engine/2d/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Below this area (in squared points) a transformed rectangle counts as flat.
constexpr float kFlatArea = 1e-6f;
// Slack for points on an edge after the float round trip.
constexpr float kEdgeSlack = 1e-5f;

} // namespace

bool NodeArea::contains(const Mat4& nodeToWorld, const Rect& localRect, const Vec2& worldPoint) {
    if (localRect.size.width <= 0.0f || localRect.size.height <= 0.0f) {
        return false;
    }
    const Vec2 origin = nodeToWorld.transformPoint(localRect.origin);
    const Vec2 alongX = nodeToWorld.transformPoint({localRect.getMaxX(), localRect.getMinY()}) - origin;
    const Vec2 alongY = nodeToWorld.transformPoint({localRect.getMinX(), localRect.getMaxY()}) - origin;
    const float area = alongX.cross(alongY);
    // A mirrored transform gives a negative area, hence fabs. The negated comparison also turns
    // away NaN, which a plain <= test would let through.
    if (!(std::fabs(area) > kFlatArea)) {
        return false;
    }
    // The point in the rectangle's own coordinates, 0..1 on each side.
    const Vec2 d = worldPoint - origin;
    // Dividing by the signed area cancels its sign, so mirrored nodes work too. With sides (20, 0)
    // and (0, 40) the area is 800, and d = (5, 10) gives u = 200 / 800 = 0.25.
    const float u = d.cross(alongY) / area;
    const float v = alongX.cross(d) / area;
    return u >= -kEdgeSlack && u <= 1.0f + kEdgeSlack && v >= -kEdgeSlack && v <= 1.0f + kEdgeSlack;
}

bool NodeArea::contains(const Node* node, const Rect& localRect, const Vec2& worldPoint) {
    return node != nullptr && contains(node->getNodeToWorldTransform(), localRect, worldPoint);
}

Rect NodeArea::boundingBox(const Mat4& nodeToWorld, const Rect& localRect) {
    // Rotation or mirroring can make any corner the extreme one, so all four are compared.
    const Vec2 corners[4] = {
        nodeToWorld.transformPoint({localRect.getMinX(), localRect.getMinY()}),
        nodeToWorld.transformPoint({localRect.getMaxX(), localRect.getMinY()}),
        nodeToWorld.transformPoint({localRect.getMinX(), localRect.getMaxY()}),
        nodeToWorld.transformPoint({localRect.getMaxX(), localRect.getMaxY()}),
    };
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace engine
