#include "engine/2d/EventListenerTouchOneByOne.h"

#include <algorithm>

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne;
    listener->autorelease();
    return listener;
}

bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const {
    return std::find(claimedTouches_.begin(), claimedTouches_.end(), touch) != claimedTouches_.end();
}

void EventListenerTouchOneByOne::claim(Touch* touch) {
    if (!hasClaimed(touch)) {
        claimedTouches_.push_back(touch);
    }
}

void EventListenerTouchOneByOne::unclaim(const Touch* touch) {
    std::erase(claimedTouches_, touch);
}

} // namespace engine
