#pragma once

#include "engine/2d/EventListener.h"
#include "engine/base/Create.h"

#include <functional>
#include <vector>

namespace engine {

class Event;
class Touch;

// Receives touches one at a time. A touch whose began returns true is claimed: the listener gets its
// moves and its end wherever the finger goes, and, when swallowing, no later listener gets it.
class EventListenerTouchOneByOne : public EventListener {
    friend struct engine::CreateAccess;

public:
    using BeganCallback = std::function<bool(Touch* touch, Event* event)>;
    using TouchCallback = std::function<void(Touch* touch, Event* event)>;

    static EventListenerTouchOneByOne* create();

    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }

    bool hasClaimed(const Touch* touch) const;
    const std::vector<Touch*>& getClaimedTouches() const { return claimedTouches_; }

    BeganCallback onTouchBegan;
    TouchCallback onTouchMoved;
    TouchCallback onTouchEnded;
    TouchCallback onTouchCancelled;

protected:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

private:
    friend class EventDispatcher;

    void claim(Touch* touch);
    void unclaim(const Touch* touch);

    bool swallowTouches_ = false;
    std::vector<Touch*> claimedTouches_;
};

} // namespace engine
