/*
 * Runs an inner action by feeding its update() the eased progress; the ease does the timing, with
 * the duration copied from the inner action.
 */
#include "engine/2d/actions/ActionEase.h"

#include "engine/base/Log.h"

namespace engine {

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!Log::check(action != nullptr, "ease: null action")) {
        return false;
    }
    inner_ = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    innerRunning_ = true;
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    // The flag pairs each inner stop() with a start, so stopping twice reaches the inner action
    // once.
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    inner_->update(ease(t));
}

} // namespace engine
