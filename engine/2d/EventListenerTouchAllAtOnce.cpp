/*
 * Makes listeners for sets of touches, with all four callbacks empty until the caller assigns
 * them.
 */
#include "engine/2d/EventListenerTouchAllAtOnce.h"

#include "engine/base/Create.h"

namespace engine {

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return engine::createPlain<EventListenerTouchAllAtOnce>();
}

} // namespace engine
