#include "engine/2d/EventTouch.h"

#include <utility>

namespace engine {

EventTouch::EventTouch(TouchPhase phase, std::vector<Touch*> touches)
    : Event(Type::Touch), phase_(phase), touches_(std::move(touches)) {}

} // namespace engine
