#pragma once

#include "engine/base/Vec2.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::action_math {

// Interpolation that is exact at both ends (t = 1 gives `to` bit for bit, so final values are
// exact) and extrapolates outside [0, 1] for overshooting eases.
inline float lerp(float from, float to, float t) {
    return from * (1.0f - t) + to * t;
}

inline Vec2 lerp(const Vec2& from, const Vec2& to, float t) {
    return {lerp(from.x, to.x, t), lerp(from.y, to.y, t)};
}

// An 8-bit channel (opacity, colour) between two values, rounded and kept in range.
inline uint8_t lerpChannel(uint8_t from, uint8_t to, float t) {
    const float value = std::round(lerp(static_cast<float>(from), static_cast<float>(to), t));
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
}

inline uint8_t clampChannel(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

} // namespace engine::action_math
