/*
 * Builds, multiplies, inverts and applies 4x4 transforms for column vectors. Entries are stored
 * column by column, so row r of column c is m[c * 4 + r] and the translation sits in m[12] to
 * m[14]. The factories write only the entries that differ from the identity and so rely on a
 * default-constructed matrix being one. Node transforms enter through fromAffine, are combined
 * with the product, and are applied to points or vectors.
 */
#include "engine/base/Mat4.h"

#include <cmath>

namespace engine {

Mat4 Mat4::createTranslation(float x, float y, float z) {
    Mat4 r;
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

Mat4 Mat4::createScale(float sx, float sy, float sz) {
    Mat4 r;
    r.m[0] = sx;
    r.m[5] = sy;
    r.m[10] = sz;
    return r;
}

// Positive angles turn counterclockwise with y up: a quarter turn has c = 0 and s = 1, sending (1,
// 0) to (0, 1).
Mat4 Mat4::createRotationZ(float radians) {
    Mat4 r;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    r.m[0] = c;
    r.m[1] = s;
    r.m[4] = -s;
    r.m[5] = c;
    return r;
}

// Maps the box onto -1 to 1 on each axis. With left 0 and right 800, m[0] is 0.0025 and m[12] is
// -1, so x = 0 lands on -1 and x = 800 on 1. Depth is negated: z = -nearPlane lands on -1.
// Opposite bounds must differ, since their differences are divisors.
Mat4 Mat4::createOrthographic(float left, float right, float bottom, float top, float nearPlane,
                              float farPlane) {
    Mat4 r;
    r.m[0] = 2.0f / (right - left);
    r.m[5] = 2.0f / (top - bottom);
    r.m[10] = -2.0f / (farPlane - nearPlane);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

Mat4 Mat4::fromAffine(const AffineTransform& t) {
    Mat4 r;
    r.m[0] = t.a;
    r.m[1] = t.b;
    r.m[4] = t.c;
    r.m[5] = t.d;
    r.m[12] = t.tx;
    r.m[13] = t.ty;
    return r;
}

// Keeps only the 2D part; z and perspective terms are dropped. A matrix made by fromAffine comes
// back unchanged.
AffineTransform Mat4::toAffine() const {
    return {m[0], m[1], m[4], m[5], m[12], m[13]};
}

// The right operand acts first. createTranslation(10, 0, 0) * createScale(2, 2, 1) sends (1, 0) to
// (2, 0) and then to (12, 0); swapped, the result would be (22, 0).
Mat4 Mat4::operator*(const Mat4& o) const {
    // Node transforms are affine (bottom row 0 0 0 1): the product is affine too and the terms
    // skipped below are products with those zeros, so the sums are the same.
    if (isAffine() && o.isAffine()) {
        Mat4 r;
        for (int col = 0; col < 4; ++col) {
            const float* b = &o.m[col * 4];
            for (int row = 0; row < 3; ++row) {
                float sum = m[row] * b[0] + m[4 + row] * b[1] + m[8 + row] * b[2];
                // Only the last column of the right operand has a 1 in its bottom row, so only
                // there does this matrix's translation join the sum.
                r.m[col * 4 + row] = col == 3 ? sum + m[12 + row] : sum;
            }
            r.m[col * 4 + 3] = col == 3 ? 1.0f : 0.0f;
        }
        return r;
    }
    Mat4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += m[k * 4 + row] * o.m[col * 4 + k];
            }
            r.m[col * 4 + row] = sum;
        }
    }
    return r;
}

// Exact comparison, so a result that differs by rounding is unequal; fuzzyEquals takes a
// tolerance.
bool Mat4::operator==(const Mat4& o) const {
    for (int i = 0; i < 16; ++i) {
        if (m[i] != o.m[i]) {
            return false;
        }
    }
    return true;
}

Mat4 Mat4::getInversed() const {
    // Cofactor expansion (general 4x4).
    const float* a = m;
    // Holds the cofactors already transposed, so dividing by the determinant is all that remains.
    // For createScale(2, 4, 1), inv[0] is 4 and the determinant 8, giving 0.5.
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first column, reusing the cofactors computed above.
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // A singular matrix, such as a scale with a zero factor, has no inverse. The identity is
    // returned with no other signal, so a caller that cares must test for this itself.
    if (det == 0.0f) {
        return IDENTITY;
    }
    Mat4 r;
    const float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i) {
        r.m[i] = inv[i] * invDet;
    }
    return r;
}

bool Mat4::isIdentity() const {
    return *this == IDENTITY;
}

// Takes z as 0 and does no perspective divide, so it suits affine matrices; the overload below
// handles projections.
Vec2 Mat4::transformPoint(const Vec2& p) const {
    return {m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x + m[5] * p.y + m[13]};
}

void Mat4::transformPoint(float x, float y, float z, float out[3]) const {
    const float w = m[3] * x + m[7] * y + m[11] * z + m[15];
    // For an affine matrix w is 1 and the divide changes nothing. A w of 0 has no finite image, so
    // the coordinates are left undivided.
    const float div = (w != 0.0f) ? w : 1.0f;
    out[0] = (m[0] * x + m[4] * y + m[8] * z + m[12]) / div;
    out[1] = (m[1] * x + m[5] * y + m[9] * z + m[13]) / div;
    out[2] = (m[2] * x + m[6] * y + m[10] * z + m[14]) / div;
}

// Leaves the translation out, as suits directions and offsets: a matrix that only moves things
// returns v unchanged.
Vec2 Mat4::transformVector(const Vec2& v) const {
    return {m[0] * v.x + m[4] * v.y, m[1] * v.x + m[5] * v.y};
}

bool Mat4::fuzzyEquals(const Mat4& o, float epsilon) const {
    for (int i = 0; i < 16; ++i) {
        // The tolerance is absolute and per entry, so large translations are held to the same
        // epsilon as rotation terms.
        if (std::fabs(m[i] - o.m[i]) > epsilon) {
            return false;
        }
    }
    return true;
}

} // namespace engine
