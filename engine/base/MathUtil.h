/*
 * Converts angles between degrees and radians in float, also in constant expressions; 180 degrees
 * gives pi.
 */
#pragma once

#include <numbers>

namespace engine {

inline constexpr float degreesToRadians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

inline constexpr float radiansToDegrees(float radians) {
    return radians * 180.0f / std::numbers::pi_v<float>;
}

} // namespace engine
