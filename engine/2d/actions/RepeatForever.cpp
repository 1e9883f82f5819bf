/*
 * Restarts an inner action without end, driven by step rather than by overall progress. Time
 * gathers in elapsed_; finishRun closes a run and opens the next, and the time left over sets the
 * new run's progress.
 */
#include "engine/2d/actions/RepeatForever.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    return engine::create<RepeatForever>(action);
}

bool RepeatForever::init(FiniteTimeAction* action) {
    if (!Log::check(action != nullptr, "RepeatForever: null action")) {
        return false;
    }
    inner_ = action;
    return true;
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    if (!Log::check(back != nullptr, "RepeatForever: the action has no reverse")) {
        return nullptr;
    }
    return create(back);
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    firstTick_ = true;
    completed_ = 0;
    innerRunning_ = true;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (innerRunning_) {
        // Cleared first, so a nested stop does not stop the inner action twice.
        innerRunning_ = false;
        inner_->stop();
    }
    Action::stop();
}

bool RepeatForever::finishRun() {
    // The run gets its exact end state before it is stopped, however far the frame overshot.
    inner_->update(1.0f);
    // The run may have stopped this action, which stopped the run too.
    if (target_ == nullptr || !innerRunning_) {
        return false;
    }
    inner_->stop();
    ++completed_;
    inner_->startWithTarget(target_);
    return true;
}

void RepeatForever::step(float dt) {
    if (target_ == nullptr || !innerRunning_) {
        return;
    }
    // Like an interval, the first step counts as time 0.
    if (firstTick_) {
        firstTick_ = false;
    } else {
        elapsed_ += dt;
    }
    const double length = inner_->getDuration();
    if (length <= ActionInterval::TIME_EPSILON) {
        // Handled apart: the loop below could never use up time with a zero length, and the
        // division would fail.
        elapsed_ = 0.0;
        finishRun();
        return;
    }
    while (elapsed_ + ActionInterval::TIME_EPSILON >= length) {
        if (!finishRun()) {
            return;
        }
        // With length 0.5, an elapsed 1.2 ends two runs and leaves 0.2, so the third is at 0.4.
        // The clamp covers a run ended early by the epsilon, which would leave a negative rest.
        elapsed_ = std::max(0.0, elapsed_ - length);
    }
    inner_->update(static_cast<float>(elapsed_ / length));
}

} // namespace engine
