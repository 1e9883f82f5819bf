/*
 * Supplies the timing that concrete actions build on. Starting an action binds the node and resets
 * progress, each step turns frame time into a call of update, and isDone reads the state that step
 * left.
 */
#include "engine/2d/Action.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

Action::~Action() = default;

bool Action::isDone() const {
    return true;
}

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(duration, 0.0f);
    elapsed_ = 0.0;
    firstTick_ = true;
    return true;
}

bool ActionInterval::isDone() const {
    // Requiring a first step lets a zero-length action still get its update(1).
    return !firstTick_ && elapsed_ + TIME_EPSILON >= duration_;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
    firstTick_ = true;
}

void ActionInterval::step(float dt) {
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0.0;
    } else {
        elapsed_ += dt;
    }
    float t = 1.0f;
    // A duration of 0 fails this test, so t stays 1 and nothing is divided by zero.
    if (elapsed_ + TIME_EPSILON < duration_) {
        t = std::clamp(static_cast<float>(elapsed_ / duration_), 0.0f, 1.0f);
    }
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.0f);
}

} // namespace engine
