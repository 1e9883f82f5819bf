#include "engine/2d/actions/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime;
    if (!action->initWithDuration(duration)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

DelayTime* DelayTime::clone() const {
    return create(duration_);
}

DelayTime* DelayTime::reverse() const {
    return create(duration_);
}

} // namespace engine
