#pragma once

namespace engine {

enum class MovementEventType {
    Start,        // the first frame of a movement after play
    Complete,     // a movement that does not loop reached its last frame
    LoopComplete, // a looping movement passed its last frame and starts over
};

} // namespace engine
