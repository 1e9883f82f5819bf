#pragma once

#include "engine/2d/EventListener.h"
#include "engine/base/Create.h"

#include <functional>

namespace engine {

class Event;

// Receives key presses and releases with their int key code (see KeyCode).
class EventListenerKeyboard : public EventListener {
    friend struct engine::CreateAccess;

public:
    using KeyCallback = std::function<void(int keyCode, Event* event)>;

    static EventListenerKeyboard* create();

    KeyCallback onKeyPressed;
    KeyCallback onKeyReleased;

protected:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

} // namespace engine
