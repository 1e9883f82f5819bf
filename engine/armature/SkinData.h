#pragma once

namespace engine {

// Where a display sits in its bone's space. Skews are in radians, clockwise, like a node's
// rotation: skewX turns the display's y axis, skewY its x axis; equal skews are a plain rotation.
struct SkinData {
    float x = 0.0f;
    float y = 0.0f;
    float skewX = 0.0f;
    float skewY = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;

    constexpr bool operator==(const SkinData& o) const = default;
};

} // namespace engine
