#pragma once

#include "engine/2d/Event.h"

#include <string>

namespace engine {

// A named event carrying a pointer the listeners may read during delivery only.
class EventCustom : public Event {
public:
    explicit EventCustom(std::string eventName, void* userData = nullptr);

    const std::string& getEventName() const { return eventName_; }
    void* getUserData() const { return userData_; }
    void setUserData(void* userData) { userData_ = userData; }

private:
    std::string eventName_;
    void* userData_;
};

} // namespace engine
