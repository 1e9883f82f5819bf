#pragma once

#include "engine/armature/TweenEasing.h"
#include "engine/base/Color.h"

#include <cstdint>
#include <optional>

namespace engine {

// One key frame of a bone in a movement. Values are the bone's pose in its parent bone's space,
// like the rest pose; the easing shapes the way to the next key frame.
struct FrameData {
    int frame = 0;
    float x = 0.0f;
    float y = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float skewX = 0.0f;
    float skewY = 0.0f;
    uint8_t opacity = 255;
    Color3B color = Color3B::WHITE;
    // Shown when the key frame is reached; empty leaves the display as it is, -1 shows none.
    std::optional<int> displayIndex;
    TweenEasing easing = TweenEasing::Linear;
};

} // namespace engine
