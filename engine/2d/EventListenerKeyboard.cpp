/*
 * Makes keyboard listeners whose two callbacks stay empty until the caller assigns them.
 */
#include "engine/2d/EventListenerKeyboard.h"

#include "engine/base/Create.h"

namespace engine {

EventListenerKeyboard* EventListenerKeyboard::create() {
    return engine::createPlain<EventListenerKeyboard>();
}

} // namespace engine
