#pragma once

#include "engine/2d/EventListener.h"
#include "engine/base/Create.h"

#include <functional>
#include <vector>

namespace engine {

class Event;
class Touch;

// Receives sets of touches: those that began or ended together, and on a move every held touch
// (so a pinch sees both fingers). Touches swallowed by a one-by-one listener are left out.
class EventListenerTouchAllAtOnce : public EventListener {
    friend struct engine::CreateAccess;

public:
    using TouchesCallback = std::function<void(const std::vector<Touch*>& touches, Event* event)>;

    static EventListenerTouchAllAtOnce* create();

    TouchesCallback onTouchesBegan;
    TouchesCallback onTouchesMoved;
    TouchesCallback onTouchesEnded;
    TouchesCallback onTouchesCancelled;

protected:
    EventListenerTouchAllAtOnce() : EventListener(Type::TouchAllAtOnce) {}
};

} // namespace engine
