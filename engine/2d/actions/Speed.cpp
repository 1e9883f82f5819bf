/*
 * Wraps an action and forwards start, stop and step to it, multiplying dt by speed_ on the way. It
 * keeps no duration of its own, so isDone() asks the inner action. innerRunning_ limits stepping
 * and stopping the inner action to the time between a start and the next stop.
 */
#include "engine/2d/actions/Speed.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"

namespace engine {

Speed* Speed::create(Action* action, float speed) {
    return engine::create<Speed>(action, speed);
}

bool Speed::init(Action* action, float speed) {
    if (!Log::check(action != nullptr, "Speed: null action")) {
        return false;
    }
    inner_ = action;
    speed_ = speed;
    return true;
}

Speed* Speed::clone() const {
    return create(inner_->clone(), speed_);
}

Speed* Speed::reverse() const {
    Action* back = inner_->reverse();
    if (!Log::check(back != nullptr, "Speed: the action has no reverse")) {
        return nullptr;
    }
    return create(back, speed_);
}

bool Speed::isDone() const {
    return inner_->isDone();
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    innerRunning_ = true;
    inner_->startWithTarget(target);
}

void Speed::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    Action::stop();
}

void Speed::step(float dt) {
    if (target_ != nullptr && innerRunning_) {
        // At speed 2, a dt of 0.1 advances the inner action by 0.2.
        inner_->step(dt * speed_);
    }
}

} // namespace engine
