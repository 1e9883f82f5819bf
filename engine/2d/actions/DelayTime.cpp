/*
 * Makes a timed wait that has no state but its duration, so clone and reverse build the same
 * thing.
 */
#include "engine/2d/actions/DelayTime.h"

#include "engine/base/Create.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    return engine::createWith<DelayTime>(&DelayTime::initWithDuration, duration);
}

DelayTime* DelayTime::clone() const {
    return create(duration_);
}

DelayTime* DelayTime::reverse() const {
    return create(duration_);
}

} // namespace engine
