#pragma once

#include <string>

namespace engine {

// A named event a movement raises when its playback reaches the frame.
struct FrameEventData {
    int frame = 0;
    std::string name;
};

} // namespace engine
