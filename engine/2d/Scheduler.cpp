/*
 * Calls back targets once per frame (update entries) or at intervals (keyed timers), with update()
 * driving both. Each entry sits in two maps, one by running order and one for lookup by target,
 * and targets_ holds the target's timer count, update flag and pause flag; additions and removals
 * must keep all three in step. Callbacks may schedule, unschedule or pause anything, themselves
 * included. So update() walks snapshots, and the removed, skipThisFrame and generation marks tell
 * it which entries in them no longer count.
 */
#include "engine/2d/Scheduler.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() = default;

// The paused argument counts only for a target with nothing scheduled. Once it has a timer or an
// update, its present pause state wins: a second timer added with paused false to a paused target
// stays paused.
Scheduler::TargetState& Scheduler::stateFor(void* target, bool paused) {
    auto [it, inserted] = targets_.try_emplace(target);
    TargetState& state = it->second;
    if (inserted || (state.timers == 0 && !state.hasUpdate)) {
        state.paused = paused;
    }
    return state;
}

// A paused state is kept even with nothing scheduled, so that isTargetPaused() still answers true.
void Scheduler::dropStateIfUnused(const void* target) {
    const auto it = targets_.find(target);
    if (it != targets_.end() && it->second.timers == 0 && !it->second.hasUpdate && !it->second.paused) {
        targets_.erase(it);
    }
}

// --- Keyed timers ---------------------------------------------------------------------------------

void Scheduler::schedule(const Callback& callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    if (!Log::check(static_cast<bool>(callback), "schedule: empty callback") ||
        !Log::check(!key.empty(), "schedule: empty key")) {
        return;
    }
    interval = std::max(interval, 0.0f);
    delay = std::max(delay, 0.0f);
    if (const auto found = timerOf_.find(TimerKey{target, key}); found != timerOf_.end()) {
        // Same slot, new settings, timing starts over.
        Timer& timer = *found->second;
        timer.callback = callback;
        timer.interval = interval;
        timer.repeat = repeat;
        timer.delay = delay;
        timer.useDelay = delay > 0.0f;
        timer.timesRun = 0;
        timer.elapsed = 0.0;
        // Inside update() the timer sits out the rest of the frame, so time from before this call
        // is not counted towards it.
        timer.skipThisFrame = updating_;
        // Tells runTimer() that the timer was set anew inside its own callback.
        ++timer.generation;
        return;
    }
    TargetState& state = stateFor(target, paused);
    auto timer = std::make_shared<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = callback;
    timer->interval = interval;
    timer->repeat = repeat;
    timer->delay = delay;
    timer->useDelay = delay > 0.0f;
    timer->skipThisFrame = updating_;
    timer->order = ++nextTimer_;
    timerOf_[TimerKey{target, key}] = timer;
    timers_.emplace(timer->order, std::move(timer));
    ++state.timers;
}

void Scheduler::schedule(const Callback& callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

// Takes the timer out of both maps and lowers its target's count. The removed mark is for holders
// of a snapshot, who still have the pointer.
void Scheduler::removeTimer(const std::shared_ptr<Timer>& timer) {
    if (timer->removed) {
        return;
    }
    // Keep the timer alive past the erases: it may be the one running right now.
    const std::shared_ptr<Timer> keep = timer;
    keep->removed = true;
    const auto it = targets_.find(keep->target);
    if (it != targets_.end() && it->second.timers > 0) {
        --it->second.timers;
        dropStateIfUnused(keep->target);
    }
    timerOf_.erase(TimerKey{keep->target, keep->key});
    timers_.erase(keep->order);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (const auto found = timerOf_.find(TimerKey{target, key}); found != timerOf_.end()) {
        removeTimer(found->second);
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return timerOf_.contains(TimerKey{target, key});
}

// --- Update entries -------------------------------------------------------------------------------

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, const Callback& callback) {
    if (!Log::check(static_cast<bool>(callback), "scheduleUpdate: empty callback")) {
        return;
    }
    // A target has at most one update entry, so the old one goes first. If nothing else was
    // scheduled and the target was not paused, its state goes too and the new paused argument
    // applies.
    unscheduleUpdate(target);
    TargetState& state = stateFor(target, paused);
    state.hasUpdate = true;
    auto entry = std::make_shared<UpdateEntry>();
    entry->target = target;
    entry->priority = priority;
    entry->callback = callback;
    entry->arrival = ++nextArrival_;
    updateOf_[target] = entry;
    updates_.emplace(UpdateOrder{priority, entry->arrival}, std::move(entry));
}

void Scheduler::removeUpdate(const std::shared_ptr<UpdateEntry>& entry) {
    // Keep the entry alive past the erases: it may be the one running right now.
    const std::shared_ptr<UpdateEntry> keep = entry;
    // update() may still have this entry in its snapshot; the mark makes it pass over it.
    keep->removed = true;
    updates_.erase(UpdateOrder{keep->priority, keep->arrival});
    updateOf_.erase(keep->target);
    const auto it = targets_.find(keep->target);
    if (it != targets_.end()) {
        it->second.hasUpdate = false;
        dropStateIfUnused(keep->target);
    }
}

void Scheduler::unscheduleUpdate(void* target) {
    const auto it = updateOf_.find(target);
    if (it != updateOf_.end()) {
        removeUpdate(it->second);
    }
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    return updateOf_.contains(target);
}

// --- Bulk and pause -------------------------------------------------------------------------------

void Scheduler::unscheduleAllForTarget(void* target) {
    unscheduleUpdate(target);
    const auto state = targets_.find(target);
    if (state == targets_.end()) {
        return;
    }
    if (state->second.timers == 0) {
        // Most targets (every node destroyed) have no timers: no scan of the list.
        targets_.erase(state);
        return;
    }
    std::vector<std::shared_ptr<Timer>> doomed;
    // Keys sort by target first, so one target's timers lie side by side. They are collected
    // before removal because removeTimer() erases from the map being walked.
    for (auto it = timerOf_.lower_bound(TimerKey{target, std::string()});
         it != timerOf_.end() && it->first.first == target; ++it) {
        doomed.push_back(it->second);
    }
    for (const auto& timer : doomed) {
        removeTimer(timer);
    }
    targets_.erase(target);
}

// Timers all go, even those of system targets; update entries with PRIORITY_SYSTEM stay. The
// timers are marked first because a running update() may hold them in its snapshot.
void Scheduler::unscheduleAll() {
    for (const auto& [order, timer] : timers_) {
        timer->removed = true;
    }
    timers_.clear();
    timerOf_.clear();
    std::vector<std::shared_ptr<UpdateEntry>> doomed;
    for (const auto& [order, entry] : updates_) {
        if (entry->priority != PRIORITY_SYSTEM) {
            doomed.push_back(entry);
        }
    }
    for (const auto& entry : doomed) {
        removeUpdate(entry);
    }
    // Only the system entries' targets stay known.
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (it->second.hasUpdate) {
            // The timers were cleared without removeTimer(), so the count is reset by hand. The
            // target's pause flag stays.
            it->second.timers = 0;
            ++it;
        } else {
            it = targets_.erase(it);
        }
    }
}

void Scheduler::pauseTarget(void* target) {
    // Makes a state if there is none, so a target can be paused before anything is scheduled for
    // it.
    targets_[target].paused = true;
}

void Scheduler::resumeTarget(void* target) {
    const auto it = targets_.find(target);
    if (it != targets_.end()) {
        it->second.paused = false;
        dropStateIfUnused(target);
    }
}

bool Scheduler::isTargetPaused(const void* target) const {
    const auto it = targets_.find(target);
    return it != targets_.end() && it->second.paused;
}

// --- Update ---------------------------------------------------------------------------------------

void Scheduler::runTimer(const std::shared_ptr<Timer>& timer, double dt) {
    timer->elapsed += dt;
    // Fire once per period reached; the remainder carries over so that periods do not drift.
    while (!timer->removed) {
        const double period = timer->useDelay ? timer->delay : timer->interval;
        // The epsilon lets a sum that rounding left just short of the period count as reached. The
        // subtraction can then go slightly below zero, hence the clamp.
        if (timer->elapsed + TIME_EPSILON < period) {
            return;
        }
        timer->elapsed -= period;
        if (timer->elapsed < 0.0) {
            timer->elapsed = 0.0;
        }
        timer->useDelay = false;
        const uint64_t generation = timer->generation;
        // The repeat count is the calls after the first: with repeat 2, timesRun is 0, 1 and 2
        // before the three calls, and the third is the last.
        const bool last = timer->repeat != REPEAT_FOREVER && timer->timesRun >= timer->repeat;
        ++timer->timesRun;
        // Call through a copy: the callback may replace or unschedule itself.
        const Callback callback = timer->callback;
        // An interval timer is told its interval and not the frame time, even on the call that
        // ends its delay.
        const float reported = static_cast<float>(timer->interval > 0.0 ? timer->interval : dt);
        callback(reported);
        if (timer->removed || timer->generation != generation) {
            // Gone or rescheduled inside the call: its new timing starts next frame.
            return;
        }
        if (last) {
            removeTimer(timer);
            return;
        }
        if (timer->interval <= 0.0) {
            // Every-frame timers run once per frame.
            timer->elapsed = 0.0;
            return;
        }
        // The callback may have paused its own target; periods still owed then wait in elapsed
        // until it resumes.
        const auto state = targets_.find(timer->target);
        if (state != targets_.end() && state->second.paused) {
            return;
        }
    }
}

void Scheduler::update(float frameDt) {
    // The time scale applies to updates and timers alike.
    const double dt = static_cast<double>(frameDt) * timeScale_;
    updating_ = true;

    // The snapshot keeps the walk valid while callbacks change updates_. Entries added meanwhile
    // are not in it and start next frame.
    std::vector<std::shared_ptr<UpdateEntry>> updates;
    updates.reserve(updates_.size());
    for (const auto& [order, entry] : updates_) {
        updates.push_back(entry);
    }
    for (const auto& entry : updates) {
        // Tested just before each call, so a target paused or unscheduled by an earlier callback
        // is skipped in this same frame.
        if (entry->removed || isTargetPaused(entry->target)) {
            continue;
        }
        const Callback callback = entry->callback;
        callback(static_cast<float>(dt));
    }

    // Taken after the updates have run, so timers they scheduled are in it; skipThisFrame holds
    // those back.
    std::vector<std::shared_ptr<Timer>> timers;
    timers.reserve(timers_.size());
    for (const auto& [order, timer] : timers_) {
        timers.push_back(timer);
    }
    for (const auto& timer : timers) {
        if (timer->removed || timer->skipThisFrame || isTargetPaused(timer->target)) {
            continue;
        }
        runTimer(timer, dt);
    }
    updating_ = false;
    // Timers added or set anew during this frame count from the next one.
    for (const auto& [order, timer] : timers_) {
        timer->skipThisFrame = false;
    }
}

} // namespace engine
