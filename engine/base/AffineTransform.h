#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {

// A 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    constexpr AffineTransform() = default;
    constexpr AffineTransform(float aa, float bb, float cc, float dd, float ttx, float tty)
        : a(aa), b(bb), c(cc), d(dd), tx(ttx), ty(tty) {}

    constexpr bool operator==(const AffineTransform& o) const = default;

    constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // A size is a vector: no translation.
    constexpr Size apply(const Size& s) const {
        return {a * s.width + c * s.height, b * s.width + d * s.height};
    }
    // The axis-aligned box around the four mapped corners (always a non-negative size).
    Rect apply(const Rect& r) const;

    // This map followed by `then` (points go through this first).
    AffineTransform concat(const AffineTransform& then) const;
    // The inverse map; the identity when this one cannot be inverted.
    AffineTransform invert() const;
    constexpr float determinant() const { return a * d - b * c; }

    AffineTransform translate(float x, float y) const; // translate first, then this
    AffineTransform scale(float sx, float sy) const;   // scale first, then this
    // Rotation counter-clockwise by radians (the maths sense), first, then this.
    AffineTransform rotate(float radians) const;
    bool fuzzyEquals(const AffineTransform& o, float epsilon) const;

    static const AffineTransform IDENTITY;
};

inline constexpr AffineTransform AffineTransform::IDENTITY{};

} // namespace engine
