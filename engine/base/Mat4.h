#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Vec2.h"

namespace engine {

// A 4x4 matrix stored column-major like GL: m[col * 4 + row]; the translation is m[12], m[13],
// m[14]. Points are column vectors: `a * b` applies b first, then a.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    constexpr Mat4() = default;

    static Mat4 createTranslation(float x, float y, float z = 0.0f);
    static Mat4 createScale(float sx, float sy, float sz = 1.0f);
    // Rotation about z, counter-clockwise by radians (the maths sense).
    static Mat4 createRotationZ(float radians);
    static Mat4 createOrthographic(float left, float right, float bottom, float top, float nearPlane,
                                   float farPlane);
    // The 3D form of a 2D affine map (z untouched).
    static Mat4 fromAffine(const AffineTransform& t);
    // The 2D part (x, y and their translation); z terms are dropped.
    AffineTransform toAffine() const;

    Mat4 operator*(const Mat4& o) const;
    Mat4& operator*=(const Mat4& o) { return *this = *this * o; }
    bool operator==(const Mat4& o) const;

    // The inverse; the identity when the matrix cannot be inverted.
    Mat4 getInversed() const;
    bool isIdentity() const;
    // Bottom row 0 0 0 1: no projection.
    bool isAffine() const { return m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f && m[15] == 1.0f; }

    // The point (x, y, 0, 1) mapped, keeping x and y (no perspective divide: 2D maps have w = 1).
    Vec2 transformPoint(const Vec2& p) const;
    // (x, y, z, 1) mapped into out[3]; w divided out when it is not 1.
    void transformPoint(float x, float y, float z, float out[3]) const;
    // A direction: no translation.
    Vec2 transformVector(const Vec2& v) const;
    bool fuzzyEquals(const Mat4& o, float epsilon) const;

    static const Mat4 IDENTITY;
};

inline constexpr Mat4 Mat4::IDENTITY{};

} // namespace engine
