/*
 * A small value type for 2D points and vectors: the arithmetic is inline and constexpr, while the
 * functions needing roots or trigonometry live in the source file. Binary operators return a new
 * vector, and the compound ones change this one and return it for chaining. The named constants
 * are declared in the struct and defined below it.
 */
#pragma once

#include <string_view>

namespace engine {

// A point or a vector in 2D.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xx, float yy) : x(xx), y(yy) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // A zero divisor is not checked for, so the caller has to rule it out, as getNormalized does.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vec2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
    // Exact comparison of both components; use fuzzyEquals for results that carry rounding.
    constexpr bool operator==(const Vec2& o) const = default;

    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // z of the 3D cross product: positive when o lies counter-clockwise of this.
    constexpr float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    constexpr float lengthSquared() const { return x * x + y * y; }
    float length() const;
    float distance(const Vec2& o) const { return (*this - o).length(); }
    // Saves the square root when only comparing: (0, 0) to (3, 4) gives 25, to be held against a
    // squared radius.
    constexpr float distanceSquared(const Vec2& o) const { return (*this - o).lengthSquared(); }
    // Unit vector in the same direction; the zero vector stays zero.
    Vec2 getNormalized() const;
    // Angle of the vector from the +x axis, counter-clockwise, in radians.
    float getAngle() const;
    // Positive radians turn counter-clockwise with y pointing up.
    Vec2 rotateByAngle(const Vec2& pivot, float radians) const;
    // t is not clamped: from (0, 0) to (10, 0), 0.5 gives (5, 0) and 1.5 overshoots to (15, 0).
    constexpr Vec2 lerp(const Vec2& to, float t) const { return *this + (to - *this) * t; }
    bool fuzzyEquals(const Vec2& o, float epsilon) const;
    constexpr bool isZero() const { return x == 0.0f && y == 0.0f; }

    // Only declared here, since Vec2 is still incomplete inside its own body.
    static const Vec2 ZERO;
    static const Vec2 ONE;
    // Anchors are fractions of width and height with y = 0 at the bottom, so a top anchor has y =
    // 1.
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};

// inline allows this header in many source files without duplicate definitions, and constexpr
// fixes the values before any run-time initialisation reads them.
inline constexpr Vec2 Vec2::ZERO{0.0f, 0.0f};
inline constexpr Vec2 Vec2::ONE{1.0f, 1.0f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.0f, 0.0f};
inline constexpr Vec2 Vec2::ANCHOR_TOP_LEFT{0.0f, 1.0f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_RIGHT{1.0f, 0.0f};
inline constexpr Vec2 Vec2::ANCHOR_TOP_RIGHT{1.0f, 1.0f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_LEFT{0.0f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_RIGHT{1.0f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_TOP{0.5f, 1.0f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM{0.5f, 0.0f};

constexpr Vec2 operator*(float s, const Vec2& v) {
    return v * s;
}

// Parses "{x,y}" (spaces allowed around the numbers). Anything malformed gives (0, 0).
Vec2 pointFromString(std::string_view text);

} // namespace engine
