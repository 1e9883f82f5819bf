#pragma once

#include "engine/base/Ref.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// Calls functions as frame time passes. Targets are any object address (`void*`): nodes bind
// their callbacks to themselves, other objects to themselves; a target's callbacks pause and
// resume together and go together.
//
// Each frame, update(dt) runs first the update entries, lowest priority first (equal priorities
// in arrival order), then the keyed timers in the order they were scheduled. Entries added during
// update start at the next frame. A callback may schedule, unschedule (itself included) and
// destroy its target while it runs.
//
// Timer timing: a timer with a delay fires first when `delay` seconds have passed, then every
// `interval`; without a delay (0) it fires first after one interval. An interval of 0 fires every
// frame. `repeat` counts the runs after the first: 0 runs once, n runs n + 1 times, REPEAT_FOREVER
// never stops. Time is accumulated in double with the remainder kept across firings, so
// "every 8 s, first after 10 s" fires on the frames reaching 10, 18, 26 s even with 1/60 s steps;
// when one frame covers several periods the timer fires once per period covered.
class Scheduler : public Ref {
public:
    using Callback = std::function<void(float)>;

    static constexpr unsigned int REPEAT_FOREVER = UINT_MAX;
    // Priority of the engine's own update entries (the ActionManager); unscheduleAll keeps them.
    static constexpr int PRIORITY_SYSTEM = INT_MIN;
    // Slack absorbing float accumulation of frame steps when comparing elapsed time with a period.
    static constexpr double TIME_EPSILON = 1e-5;

    Scheduler();
    ~Scheduler() override;

    // Advances everything by dt seconds (scaled by the time scale).
    void update(float dt);

    // --- Keyed timers ----------------------------------------------------------------------
    // Schedules `callback` under (key, target). When that pair is already scheduled, its callback,
    // interval, repeat and delay are replaced and its timing starts over; it never runs twice.
    // `paused` sets the target's paused state if the target has nothing scheduled yet; otherwise
    // the target's current state applies.
    void schedule(const Callback& callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    // For ever, no delay.
    void schedule(const Callback& callback, void* target, float interval, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // --- Update entries --------------------------------------------------------------------
    // One per target: `callback` gets dt every frame. Scheduling again replaces the entry.
    void scheduleUpdate(void* target, int priority, bool paused, const Callback& callback);
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(const void* target) const;

    // --- Bulk and pause --------------------------------------------------------------------
    // Timers and update entry of the target.
    void unscheduleAllForTarget(void* target);
    // Everything but the entries at PRIORITY_SYSTEM.
    void unscheduleAll();
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    // Multiplies every dt (1 by default).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

private:
    struct Timer {
        void* target = nullptr;
        std::string key;
        Callback callback;
        double interval = 0.0;
        double delay = 0.0;
        unsigned int repeat = REPEAT_FOREVER;
        unsigned int timesRun = 0;
        double elapsed = 0.0;
        bool useDelay = false;
        bool removed = false;
        // Scheduled or rescheduled during the current update: its time starts at the next frame.
        bool skipThisFrame = false;
        uint64_t generation = 0;
        // Timers run in the order they were first scheduled.
        uint64_t order = 0;
    };
    struct UpdateEntry {
        void* target = nullptr;
        int priority = 0;
        Callback callback;
        uint64_t arrival = 0;
        bool removed = false;
    };
    struct TargetState {
        bool paused = false;
        std::size_t timers = 0;
        bool hasUpdate = false;
    };

    // Update entries run in this order: priority, then arrival.
    using UpdateOrder = std::pair<int, uint64_t>;

    void runTimer(const std::shared_ptr<Timer>& timer, double dt);
    void removeTimer(const std::shared_ptr<Timer>& timer);
    void removeUpdate(const std::shared_ptr<UpdateEntry>& entry);
    TargetState& stateFor(void* target, bool paused);
    void dropStateIfUnused(const void* target);

    using TimerKey = std::pair<const void*, std::string>;

    // Timers by order, and found by (target, key) without a scan of the list.
    std::map<uint64_t, std::shared_ptr<Timer>> timers_;
    std::map<TimerKey, std::shared_ptr<Timer>> timerOf_;
    uint64_t nextTimer_ = 0;
    // Registration looks a target up in the map, so scheduling many targets stays linear.
    std::map<UpdateOrder, std::shared_ptr<UpdateEntry>> updates_;
    std::unordered_map<const void*, std::shared_ptr<UpdateEntry>> updateOf_;
    std::unordered_map<const void*, TargetState> targets_;
    uint64_t nextArrival_ = 0;
    float timeScale_ = 1.0f;
    bool updating_ = false;
};

} // namespace engine
