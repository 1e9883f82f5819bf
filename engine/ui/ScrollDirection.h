#pragma once

namespace engine {

// The axes a scroll view moves its content along.
enum class ScrollDirection { NONE, VERTICAL, HORIZONTAL, BOTH };

constexpr bool scrollsHorizontally(ScrollDirection direction) {
    return direction == ScrollDirection::HORIZONTAL || direction == ScrollDirection::BOTH;
}

constexpr bool scrollsVertically(ScrollDirection direction) {
    return direction == ScrollDirection::VERTICAL || direction == ScrollDirection::BOTH;
}

} // namespace engine
