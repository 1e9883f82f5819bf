/*
 * Ties a callback to the name of one custom event. The name is set at construction and has a
 * getter but no setter, while the callback is a public member that can be replaced later.
 */
#pragma once

#include "engine/2d/EventListener.h"
#include "engine/base/Create.h"

#include <functional>
#include <string>

namespace engine {

class EventCustom;

// Receives the custom events of one name.
class EventListenerCustom : public EventListener {
    friend struct engine::CreateAccess;

public:
    using Callback = std::function<void(EventCustom* event)>;

    static EventListenerCustom* create(const std::string& eventName, Callback callback);

    const std::string& getEventName() const { return eventName_; }

    Callback onEvent;

protected:
    EventListenerCustom(std::string eventName, Callback callback);

private:
    std::string eventName_;
};

} // namespace engine
