#include "engine/2d/EventListenerCustom.h"

#include <utility>

namespace engine {

EventListenerCustom::EventListenerCustom(std::string eventName, Callback callback)
    : EventListener(Type::Custom), onEvent(std::move(callback)), eventName_(std::move(eventName)) {}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, Callback callback) {
    auto* listener = new EventListenerCustom(eventName, std::move(callback));
    listener->autorelease();
    return listener;
}

} // namespace engine
