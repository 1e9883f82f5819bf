#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {

// An axis-aligned rectangle: origin is the lower-left corner when the size is positive.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr bool operator==(const Rect& o) const = default;

    // Borders included: a point on an edge is inside.
    bool containsPoint(const Vec2& p) const;
    // True when the rectangles overlap or touch.
    bool intersectsRect(const Rect& other) const;
    // The smallest rectangle holding both.
    Rect unionWithRect(const Rect& other) const;
    // The overlap of both; Rect::ZERO when they do not overlap.
    Rect intersection(const Rect& other) const;
    bool isEmpty() const { return size.width <= 0.0f || size.height <= 0.0f; }
    bool fuzzyEquals(const Rect& other, float epsilon) const;

    static const Rect ZERO;
};

inline constexpr Rect Rect::ZERO{0.0f, 0.0f, 0.0f, 0.0f};

} // namespace engine
