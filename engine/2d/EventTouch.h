#pragma once

#include "engine/2d/Event.h"
#include "engine/2d/Touch.h"

#include <vector>

namespace engine {

// Touches in one phase: a single touch for a one-by-one listener, the set for an all-at-once one.
class EventTouch : public Event {
public:
    EventTouch(TouchPhase phase, std::vector<Touch*> touches);

    TouchPhase getPhase() const { return phase_; }
    const std::vector<Touch*>& getTouches() const { return touches_; }

private:
    TouchPhase phase_;
    std::vector<Touch*> touches_;
};

} // namespace engine
