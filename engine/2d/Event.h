#pragma once

namespace engine {

class Node;

// Something a dispatcher delivers to listeners. Lives only for its delivery.
class Event {
public:
    enum class Type { Touch, Keyboard, Custom };

    explicit Event(Type type) : type_(type) {}
    virtual ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Type getType() const { return type_; }

    // Stops delivery to the listeners after the one being called.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

    // The node of the listener being called; null for a fixed-priority listener.
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* target) { currentTarget_ = target; }

private:
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

} // namespace engine
