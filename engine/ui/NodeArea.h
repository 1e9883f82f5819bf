#pragma once

#include "engine/base/Mat4.h"
#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

namespace engine {

class Node;

// Geometry of a rectangle in a node's space as it lands in world space.
class NodeArea {
public:
    // Whether the world point lies on the rectangle (given in the node's space) under the
    // transform, edges included. A transform that flattens the rectangle (a scale of 0) never
    // contains anything.
    static bool contains(const Mat4& nodeToWorld, const Rect& localRect, const Vec2& worldPoint);
    static bool contains(const Node* node, const Rect& localRect, const Vec2& worldPoint);
    // The axis-aligned box around the transformed rectangle; its size is never negative, whatever
    // the signs of the scales.
    static Rect boundingBox(const Mat4& nodeToWorld, const Rect& localRect);
};

} // namespace engine
