#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <cstdint>

namespace engine {

class Node;
class EventDispatcher;

// Base of every listener. A dispatcher retains the listeners added to it and orders them either by
// a fixed priority or by the scene-graph place of the node they are tied to.
class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, TouchAllAtOnce, Keyboard, Custom };

    ~EventListener() override;

    Type getType() const { return type_; }

    // A disabled listener stays registered but is skipped.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // True from being added to a dispatcher until it is removed.
    bool isRegistered() const { return registered_; }
    // True while the node it is tied to is paused (Node::pause, and on exit until the next enter).
    // Off stage a node's listeners wait whatever this says.
    bool isPaused() const { return paused_; }
    // The node giving its scene-graph priority; null for a fixed-priority listener.
    Node* getSceneGraphNode() const { return node_; }
    // Meaningful only when there is no scene-graph node.
    int getFixedPriority() const { return fixedPriority_; }

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;

    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    bool paused_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    // Stamp of the registration; a dispatch skips listeners registered after it started.
    std::uint64_t serial_ = 0;
    // Where the dispatcher keeps it, so that removing it costs no search.
    std::size_t slot_ = 0;
};

} // namespace engine
