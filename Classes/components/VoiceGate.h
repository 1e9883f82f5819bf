#pragma once

#include <string>

namespace engine {
class Node;
}

// One voice line at a time: a line closes the gate for its seconds, and a line asked for while the
// gate is closed is dropped, not queued.
class VoiceGate {
public:
    // The owner runs the reopening and holds the gate, so the reopening never outlives it.
    bool play(engine::Node* owner, const std::string& path, float seconds);
    bool isReady() const { return ready_; }

private:
    bool ready_ = true;
};
