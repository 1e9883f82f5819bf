/*
 * Makes one-by-one touch listeners and keeps the list of touches each has claimed, which a linear
 * search looks up.
 */
#include "engine/2d/EventListenerTouchOneByOne.h"

#include "engine/base/Create.h"

#include <algorithm>

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return engine::createPlain<EventListenerTouchOneByOne>();
}

bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const {
    return std::find(claimedTouches_.begin(), claimedTouches_.end(), touch) != claimedTouches_.end();
}

// A touch is listed once, however often it is claimed.
void EventListenerTouchOneByOne::claim(Touch* touch) {
    if (!hasClaimed(touch)) {
        claimedTouches_.push_back(touch);
    }
}

// Does nothing for a touch that is not claimed.
void EventListenerTouchOneByOne::unclaim(const Touch* touch) {
    std::erase(claimedTouches_, touch);
}

} // namespace engine
