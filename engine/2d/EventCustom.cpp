/*
 * Builds a named event whose type is Custom, which dispatchEvent switches on.
 */
#include "engine/2d/EventCustom.h"

#include <utility>

namespace engine {

EventCustom::EventCustom(std::string eventName, void* userData)
    : Event(Type::Custom), eventName_(std::move(eventName)), userData_(userData) {}

} // namespace engine
