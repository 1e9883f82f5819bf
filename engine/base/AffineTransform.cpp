/*
 * Composes, inverts and compares 2D affine maps, and maps rectangles to their bounding boxes. Each
 * operation returns a new value and leaves its operands alone, so results must be kept by the
 * caller.
 */
#include "engine/base/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

// All four corners are needed: a unit square turned by 45 degrees has its minimum and maximum
// corners on one vertical line, yet its box is about 1.41 wide.
Rect AffineTransform::apply(const Rect& r) const {
    const Vec2 p1 = apply(Vec2{r.getMinX(), r.getMinY()});
    const Vec2 p2 = apply(Vec2{r.getMaxX(), r.getMinY()});
    const Vec2 p3 = apply(Vec2{r.getMinX(), r.getMaxY()});
    const Vec2 p4 = apply(Vec2{r.getMaxX(), r.getMaxY()});
    const float minX = std::min({p1.x, p2.x, p3.x, p4.x});
    const float maxX = std::max({p1.x, p2.x, p3.x, p4.x});
    const float minY = std::min({p1.y, p2.y, p3.y, p4.y});
    const float maxY = std::max({p1.y, p2.y, p3.y, p4.y});
    return {minX, minY, maxX - minX, maxY - minY};
}

// Order matters: moving by 3 and then scaling by 2 gives tx = 6, the reverse gives 3.
AffineTransform AffineTransform::concat(const AffineTransform& t) const {
    return {a * t.a + b * t.c, a * t.b + b * t.d,          c * t.a + d * t.c,
            c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
}

AffineTransform AffineTransform::invert() const {
    const float det = determinant();
    if (det == 0.0f) {
        // A zero scale on one axis lands here, which avoids dividing by zero.
        return IDENTITY;
    }
    const float inv = 1.0f / det;
    return {inv * d, -inv * b, -inv * c, inv * a, inv * (c * ty - d * tx), inv * (b * tx - a * ty)};
}

AffineTransform AffineTransform::translate(float x, float y) const {
    // The offset goes through this map's linear part: under a scale of 2, translating by 3 adds 6
    // to tx.
    return {a, b, c, d, tx + a * x + c * y, ty + b * x + d * y};
}

AffineTransform AffineTransform::scale(float sx, float sy) const {
    return {a * sx, b * sx, c * sy, d * sy, tx, ty};
}

AffineTransform AffineTransform::rotate(float radians) const {
    const float s = std::sin(radians);
    const float co = std::cos(radians);
    return {a * co + c * s, b * co + d * s, c * co - a * s, d * co - b * s, tx, ty};
}

bool AffineTransform::fuzzyEquals(const AffineTransform& o, float e) const {
    return std::fabs(a - o.a) <= e && std::fabs(b - o.b) <= e && std::fabs(c - o.c) <= e &&
           std::fabs(d - o.d) <= e && std::fabs(tx - o.tx) <= e && std::fabs(ty - o.ty) <= e;
}

} // namespace engine
