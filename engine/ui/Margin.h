#pragma once

namespace engine {

// Space kept between a widget's box and its parent layout's edges, in points. Negative values
// push the widget past the edge.
struct Margin {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    constexpr Margin() = default;
    constexpr Margin(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    constexpr bool operator==(const Margin& o) const = default;
};

} // namespace engine
