/*
 * Maps linear progress between two key frames to eased progress, and export names to easings.
 * Except for None, the curves run from 0 to 1, so a tween meets its next key frame without a jump.
 */
#include "engine/armature/TweenEasing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine {

namespace {

// The array size is explicit, so a new easing needs a larger count as well as its row here and a
// case below.
constexpr std::array<std::pair<std::string_view, TweenEasing>, 11> kNames{{
    {"none", TweenEasing::None},
    {"linear", TweenEasing::Linear},
    {"sineIn", TweenEasing::SineIn},
    {"sineOut", TweenEasing::SineOut},
    {"sineInOut", TweenEasing::SineInOut},
    {"quadIn", TweenEasing::QuadIn},
    {"quadOut", TweenEasing::QuadOut},
    {"quadInOut", TweenEasing::QuadInOut},
    {"cubicIn", TweenEasing::CubicIn},
    {"cubicOut", TweenEasing::CubicOut},
    {"cubicInOut", TweenEasing::CubicInOut},
}};

} // namespace

float applyTweenEasing(TweenEasing easing, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float pi = std::numbers::pi_v<float>;
    switch (easing) {
    case TweenEasing::None:
        // Stays 0 even at t = 1; the next key frame itself brings the new values.
        return 0.0f;
    case TweenEasing::Linear:
        return t;
    case TweenEasing::SineIn:
        return 1.0f - std::cos(t * pi * 0.5f);
    case TweenEasing::SineOut:
        return std::sin(t * pi * 0.5f);
    case TweenEasing::SineInOut:
        return 0.5f * (1.0f - std::cos(t * pi));
    case TweenEasing::QuadIn:
        return t * t;
    case TweenEasing::QuadOut:
        return t * (2.0f - t);
    case TweenEasing::QuadInOut:
        // Two mirrored halves that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case TweenEasing::CubicIn:
        return t * t * t;
    case TweenEasing::CubicOut: {
        const float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    case TweenEasing::CubicInOut: {
        if (t < 0.5f) {
            return 4.0f * t * t * t;
        }
        const float u = 1.0f - t;
        return 1.0f - 4.0f * u * u * u;
    }
    }
    // Reached only by a value outside the enumerators, which is treated as linear.
    return t;
}

// The match is exact and case-sensitive.
std::optional<TweenEasing> tweenEasingFromName(std::string_view name) {
    for (const auto& [text, easing] : kNames) {
        if (text == name) {
            return easing;
        }
    }
    return std::nullopt;
}

} // namespace engine
