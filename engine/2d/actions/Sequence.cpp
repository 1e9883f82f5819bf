/*
 * Plays child actions back to back on one target by mapping the normalised time of the whole onto
 * the step that is due. init() turns the durations into running end times, startWithTarget()
 * starts step 0, and update() finishes, stops and starts steps as the time passes their ends.
 * current_ is the shared cursor: stop() parks it at actions_.size(), so an update() still on the
 * stack sees that the sequence is over.
 */
#include "engine/2d/actions/Sequence.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return engine::create<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    if (!Log::check(std::find(actions.begin(), actions.end(), nullptr) == actions.end(),
                    "Sequence: null action")) {
        return false;
    }
    double total = 0.0;
    for (FiniteTimeAction* action : actions) {
        actions_.emplace_back(action);
        total += action->getDuration();
        // Durations 1, 0 and 2 give ends 1, 1 and 3.
        ends_.push_back(total);
    }
    // No step counts as running before startWithTarget(), so an early stop() touches none.
    current_ = actions_.size();
    return initWithDuration(static_cast<float>(total));
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions_.size());
    for (const auto& action : actions_) {
        copies.push_back(action->clone());
    }
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(actions_.size());
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* action = (*it)->reverse();
        if (!Log::check(action != nullptr, "Sequence: a step has no reverse")) {
            return nullptr;
        }
        reversed.push_back(action);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    if (!actions_.empty()) {
        actions_[0]->startWithTarget(target);
    }
}

void Sequence::stop() {
    if (current_ < actions_.size()) {
        const std::size_t running = current_;
        // The cursor moves before the step's stop(), so a nested call to this method finds no
        // running step and cannot stop it twice.
        current_ = actions_.size();
        actions_[running]->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(float t) {
    const double now = static_cast<double>(std::clamp(t, 0.0f, 1.0f)) * duration_;
    while (target_ != nullptr && current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_].get();
        // Testing t itself ends every remaining step at 1, even if the float total and the double
        // sums differ by rounding.
        const bool finished = t >= 1.0f || now + TIME_EPSILON >= ends_[current_];
        if (!finished) {
            // With ends 1 and 3, now = 2 gives the second step (2 - 1) / 2 = 0.5.
            const double begin = current_ == 0 ? 0.0 : ends_[current_ - 1];
            const double length = action->getDuration();
            const double local = length > 0.0 ? (now - begin) / length : 1.0;
            action->update(static_cast<float>(std::clamp(local, 0.0, 1.0)));
            return;
        }
        action->update(1.0f);
        // The step may have stopped this sequence (its stop() already stopped the step).
        if (target_ == nullptr || current_ >= actions_.size()) {
            return;
        }
        action->stop();
        ++current_;
        if (current_ < actions_.size()) {
            actions_[current_]->startWithTarget(target_);
        }
    }
}

} // namespace engine
