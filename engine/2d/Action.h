#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// An action changes a node over time. The ActionManager owns the running ones: Node::runAction
// hands it the action, it calls startWithTarget(node) once, then step(dt) once per action update
// (once per frame, in the scheduler pass) while the node is running, and stop() when the action
// is done (isDone() after a step) or removed. The manager keeps the action and its node alive for
// the length of each step, so an action's step may remove its node or other actions.
//
// Writing a concrete action:
//  - derive from ActionInterval (has a duration) or ActionInstant (happens at once);
//  - a `static T* create(...)` that calls an `init...` (for intervals, `initWithDuration(d)` first)
//    and autoreleases;
//  - override startWithTarget(target) to read the start state from the target (call the base
//    first, which sets the target and resets the elapsed time);
//  - override update(t) to set the state at progress t in 0..1 (t reaches exactly 1 at the end);
//  - override clone() (a fresh, not started copy, autoreleased) and reverse() (autoreleased).
// Composite actions drive inner actions by calling startWithTarget/update/step/stop themselves.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    ~Action() override;

    // A fresh copy that has not started, autoreleased.
    virtual Action* clone() const = 0;
    // The action undoing this one, autoreleased (may be null where there is no such action).
    virtual Action* reverse() const = 0;

    // True when the action has nothing left to do. The base says true.
    virtual bool isDone() const;
    // Binds the action to its node and resets its progress. Called before the first step.
    virtual void startWithTarget(Node* target);
    // Called when the action ends or is removed; unbinds it from its node. Overrides call the base.
    virtual void stop();
    // Advances by dt seconds of frame time. Intervals turn this into update(t).
    virtual void step(float dt);
    // Sets the state at progress t (0 start, 1 end). Empty in the base.
    virtual void update(float t);

    // The node the action currently works on (null when not running).
    Node* getTarget() const { return target_; }
    void setTarget(Node* target) { target_ = target; }
    // The node it was started on; stays set after stop().
    Node* getOriginalTarget() const { return originalTarget_; }
    void setOriginalTarget(Node* target) { originalTarget_ = target; }

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;
};

// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    // May be changed while running (an interval action whose duration drops to 0 ends at its next
    // step).
    virtual void setDuration(float duration) { duration_ = duration; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    FiniteTimeAction() = default;

    float duration_ = 0.0f;
};

// An action spread over its duration. step(dt) adds dt to the elapsed time and calls update(t)
// with t = elapsed / duration clamped to 0..1. The first step after startWithTarget counts as
// elapsed 0 (its dt is not added), so a zero-length action finishes, with update(1), at the first
// action update after it starts. The last update is at t exactly 1, so final values are exact.
class ActionInterval : public FiniteTimeAction {
public:
    // Slack absorbing float accumulation of frame steps: an action is done once the elapsed time is
    // within this many seconds of its duration.
    static constexpr double TIME_EPSILON = 1e-5;

    bool initWithDuration(float duration);

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    // Seconds of the action elapsed so far (0 at the first step).
    float getElapsed() const { return static_cast<float>(elapsed_); }
    bool isFirstTick() const { return firstTick_; }

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    ActionInterval() = default;

    double elapsed_ = 0.0;
    bool firstTick_ = true;
};

// An action that happens at once: its first step calls update(1) and it is done.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

protected:
    ActionInstant() = default;

    bool done_ = false;
};

} // namespace engine
