/*
 * Tests and combines rectangles by comparing their edges. Sizes are expected to be non-negative: a
 * negative width puts getMaxX() left of getMinX(), and the comparisons stop matching the drawn
 * area.
 */
#include "engine/base/Rect.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool Rect::containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& other) const {
    return !(getMaxX() < other.getMinX() || other.getMaxX() < getMinX() || getMaxY() < other.getMinY() ||
             other.getMaxY() < getMinY());
}

// An empty rectangle still counts through its origin: ZERO joined with {5, 5, 1, 1} gives {0, 0,
// 6, 6}.
Rect Rect::unionWithRect(const Rect& other) const {
    const float minX = std::min(getMinX(), other.getMinX());
    const float minY = std::min(getMinY(), other.getMinY());
    const float maxX = std::max(getMaxX(), other.getMaxX());
    const float maxY = std::max(getMaxY(), other.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

Rect Rect::intersection(const Rect& other) const {
    // Touching rectangles pass this test: {0, 0, 10, 10} and {10, 0, 5, 5} give {10, 0, 0, 5}, not
    // ZERO.
    if (!intersectsRect(other)) {
        return ZERO;
    }
    const float minX = std::max(getMinX(), other.getMinX());
    const float minY = std::max(getMinY(), other.getMinY());
    const float maxX = std::min(getMaxX(), other.getMaxX());
    const float maxY = std::min(getMaxY(), other.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

bool Rect::fuzzyEquals(const Rect& other, float epsilon) const {
    return origin.fuzzyEquals(other.origin, epsilon) && std::fabs(size.width - other.size.width) <= epsilon &&
           std::fabs(size.height - other.size.height) <= epsilon;
}

} // namespace engine
