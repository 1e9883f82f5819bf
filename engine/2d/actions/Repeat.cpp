/*
 * Plays an inner action several times within one interval. Update turns overall progress into a
 * count of runs due, finishes those one by one, then passes the rest to the current run as its own
 * progress. innerRunning_ tells whether the inner action is started and still needs a stop.
 */
#include "engine/2d/actions/Repeat.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    return engine::create<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned int times) {
    if (!Log::check(action != nullptr, "Repeat: null action")) {
        return false;
    }
    inner_ = action;
    times_ = times;
    return initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
}

Repeat* Repeat::clone() const {
    // The inner action is cloned too, so the copies share no running state.
    return create(inner_->clone(), times_);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    if (!Log::check(back != nullptr, "Repeat: the action has no reverse")) {
        return nullptr;
    }
    return create(back, times_);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerRunning_ = times_ > 0;
    if (innerRunning_) {
        inner_->startWithTarget(target);
    }
}

void Repeat::stop() {
    if (innerRunning_) {
        // Cleared first, so a nested stop does not stop the inner action twice.
        innerRunning_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t) {
    const double length = inner_->getDuration();
    const double now = static_cast<double>(std::clamp(t, 0.0f, 1.0f)) * duration_;
    unsigned int due = times_;
    if (t < 1.0f && length > 0.0) {
        // The epsilon counts a run that rounding left just short of its end. With 4 runs of 0.5, t
        // = 0.6 gives now = 1.2 and 2 runs due.
        due = static_cast<unsigned int>(std::min<double>(times_, std::floor((now + TIME_EPSILON) / length)));
    }
    while (completed_ < due) {
        inner_->update(1.0f);
        // The run may have stopped this repeat, which stopped the run too.
        if (target_ == nullptr || !innerRunning_) {
            return;
        }
        inner_->stop();
        ++completed_;
        innerRunning_ = completed_ < times_;
        if (innerRunning_) {
            inner_->startWithTarget(target_);
        }
    }
    if (innerRunning_) {
        // Continuing that example, (1.2 - 1.0) / 0.5 = 0.4. A zero length never gets here, as all
        // its runs finished above.
        const double local = (now - completed_ * length) / length;
        inner_->update(static_cast<float>(std::clamp(local, 0.0, 1.0)));
    }
}

} // namespace engine
