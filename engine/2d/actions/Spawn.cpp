/*
 * Plays several actions side by side on one target, handing each the elapsed seconds divided by
 * its own duration. init() takes the longest duration for the whole, startWithTarget() starts
 * every action, and update() gives each its final value and stops it once its time has passed. The
 * flags in running_ are shared by these methods and stop(), so a finished action is neither
 * updated nor stopped again.
 */
#include "engine/2d/actions/Spawn.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return engine::create<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    if (!Log::check(std::find(actions.begin(), actions.end(), nullptr) == actions.end(),
                    "Spawn: null action")) {
        return false;
    }
    float longest = 0.0f;
    for (FiniteTimeAction* action : actions) {
        actions_.emplace_back(action);
        longest = std::max(longest, action->getDuration());
    }
    // The flags start false, so a stop() before startWithTarget() reaches no action.
    running_.assign(actions_.size(), false);
    return initWithDuration(longest);
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions_.size());
    for (const auto& action : actions_) {
        copies.push_back(action->clone());
    }
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(actions_.size());
    for (const auto& action : actions_) {
        FiniteTimeAction* back = action->reverse();
        if (!Log::check(back != nullptr, "Spawn: an action has no reverse")) {
            return nullptr;
        }
        reversed.push_back(back);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        running_[i] = true;
        actions_[i]->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (running_[i]) {
            // Cleared before the call, so a nested stop() skips this action.
            running_[i] = false;
            actions_[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const double now = static_cast<double>(std::clamp(t, 0.0f, 1.0f)) * duration_;
    for (std::size_t i = 0; i < actions_.size() && target_ != nullptr; ++i) {
        if (!running_[i]) {
            continue;
        }
        FiniteTimeAction* action = actions_[i].get();
        const double length = action->getDuration();
        // With durations 1 and 4, t = 0.5 gives now = 2: the first action is finished and the
        // second gets 2 / 4 = 0.5. Zero-length actions are finished here too, which keeps the
        // division below away from zero.
        if (t >= 1.0f || now + TIME_EPSILON >= length) {
            action->update(1.0f);
            // The action may have stopped the spawn, which stopped it too.
            if (target_ == nullptr || !running_[i]) {
                return;
            }
            running_[i] = false;
            action->stop();
        } else {
            action->update(static_cast<float>(std::clamp(now / length, 0.0, 1.0)));
        }
    }
}

} // namespace engine
