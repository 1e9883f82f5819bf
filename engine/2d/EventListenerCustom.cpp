/*
 * Makes custom-event listeners from a name and a callback; both reach the constructor by value and
 * are moved into the members, which avoids a second copy.
 */
#include "engine/2d/EventListenerCustom.h"
#include "engine/base/Create.h"

#include <utility>

namespace engine {

EventListenerCustom::EventListenerCustom(std::string eventName, Callback callback)
    : EventListener(Type::Custom), onEvent(std::move(callback)), eventName_(std::move(eventName)) {}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, Callback callback) {
    return engine::createPlain<EventListenerCustom>(eventName, std::move(callback));
}

} // namespace engine
