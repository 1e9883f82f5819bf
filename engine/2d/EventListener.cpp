/*
 * Defines the listener base's virtual destructor out of line, in this one source file.
 */
#include "engine/2d/EventListener.h"

namespace engine {

EventListener::~EventListener() = default;

} // namespace engine
