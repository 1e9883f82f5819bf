#pragma once

#include <optional>
#include <string_view>

namespace engine {

// How a key frame's values move towards the next key frame. None holds the values until the next
// key frame is reached.
enum class TweenEasing {
    None,
    Linear,
    SineIn,
    SineOut,
    SineInOut,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
};

// The eased progress for a linear progress t in 0..1 (t outside is clamped).
float applyTweenEasing(TweenEasing easing, float t);

// The easing an export file names ("linear", "sineInOut", ...); empty for an unknown name.
std::optional<TweenEasing> tweenEasingFromName(std::string_view name);

} // namespace engine
