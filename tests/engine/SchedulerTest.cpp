/*
 * Checks when scheduled callbacks run by stepping the director through frames of a sixtieth of a
 * second on a manual clock and comparing what the callbacks recorded with expected values. Most
 * timing tests record frame numbers rather than seconds, so an early or late run shows up as an
 * exact mismatch. Each test registers callbacks on the director's scheduler, advances frames, then
 * asserts on the records. Timers are identified by a target address together with a string key,
 * while per-frame updates are identified by the target alone.
 */
#include "EngineFixture.h"

#include "engine/2d/ActionManager.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Scheduler.h"
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

using test::EngineFixture;

class SchedulerTest : public EngineFixture {
protected:
    // Runs frames until `seconds` of manual-clock time have passed since the test began.
    void runUntil(double seconds) {
        // The small margin absorbs floating-point drift in the summed clock. Without it, a total
        // just under the requested time would cost one extra frame.
        while (elapsed() + 1e-9 < seconds) {
            director->mainLoop();
        }
    }

    // Frame numbers (1 = the first frame of the test) at which the callback ran.
    std::function<void(float)> recordFrames(std::vector<uint64_t>* out) {
        // The count is read while the frame is still in progress and does not yet include it,
        // hence the added one.
        return [this, out](float) { out->push_back(director->getTotalFrames() + 1); };
    }

    // Looked up on every call, so no test holds a scheduler pointer across a director reset.
    Scheduler* scheduler() { return director->getScheduler(); }
    int target = 0; // any address serves as a target
};

uint64_t frameAt(double seconds) {
    // Rounds instead of truncating, because a product such as 0.15 * 60 may land just below the
    // whole frame number.
    return static_cast<uint64_t>(std::llround(seconds * 60.0));
}

TEST_F(SchedulerTest, DelayedRepeatFiresOnTheFramesReachingEachPeriod) {
    struct Case {
        float interval;
        float delay;
        std::vector<double> times;
    };
    // With a delay, the first run comes at the delay and later ones follow at the interval: 8
    // after 10 gives 10, 18 and 26 seconds, which are frames 600, 1080 and 1560.
    const Case cases[] = {
        {8.0f, 10.0f, {10, 18, 26}},
        {3.0f, 1.0f, {1, 4, 7}},
        {1.5f, 1.5f, {1.5, 3, 4.5}},
        {7.0f, 7.0f, {7, 14, 21}},
        // No delay: the first run comes one interval later.
        {3.0f, 0.0f, {3, 6, 9}},
        {0.25f, 0.0f, {0.25, 0.5, 0.75}},
        {0.05f, 0.0f, {0.05, 0.1, 0.15}},
    };
    for (const auto& c : cases) {
        // Restarts the clock and the frame count, so every case counts from frame 1 and can reuse
        // the same key and target.
        director->reset();
        std::vector<uint64_t> fired;
        scheduler()->schedule(recordFrames(&fired), &target, c.interval, Scheduler::REPEAT_FOREVER, c.delay,
                              false, "key");
        // The extra half frame makes the loop run one frame past the last expected time, so a run
        // that comes a frame late is recorded with its wrong number instead of just being absent.
        runUntil(c.times.back() + 0.5 / 60.0);
        std::vector<uint64_t> expected;
        for (double t : c.times) {
            expected.push_back(frameAt(t));
        }
        EXPECT_EQ(fired, expected) << "every " << c.interval << " first after " << c.delay;
    }
}

TEST_F(SchedulerTest, RepeatCountsExtraRunsAndOneShotsRunOnce) {
    std::vector<uint64_t> thrice;
    std::vector<uint64_t> once;
    std::vector<uint64_t> nextFrame;
    // The repeat count excludes the first run, so 2 means three runs: at 0.5, 1.0 and 1.5 seconds.
    scheduler()->schedule(recordFrames(&thrice), &target, 0.5f, 2, 0.0f, false, "thrice");
    scheduler()->schedule(recordFrames(&once), &target, 0.0f, 0, 0.02f, false, "once");
    scheduler()->schedule(recordFrames(&nextFrame), &target, 0.0f, 0, 0.0f, false, "next");
    // Running far beyond the last due time leaves room for any surplus run to appear.
    runUntil(5.0);
    EXPECT_EQ(thrice, (std::vector<uint64_t>{30, 60, 90}));
    EXPECT_EQ(once, (std::vector<uint64_t>{2})); // 0.02 s is reached on the second frame
    EXPECT_EQ(nextFrame, (std::vector<uint64_t>{1}));
    // A timer that has used up its repeats is removed without an explicit unschedule.
    EXPECT_FALSE(scheduler()->isScheduled("thrice", &target));
    EXPECT_FALSE(scheduler()->isScheduled("once", &target));
}

TEST_F(SchedulerTest, ReschedulingReplacesTheTimingAndNeverRunsTwice) {
    std::vector<uint64_t> fired;
    scheduler()->schedule(recordFrames(&fired), &target, 1.0f, false, "key");
    // Stops before the first run is due at one second, so the old timing has produced nothing yet.
    runUntil(0.5);
    // Same key and target: new interval, new delay, timing starts over.
    scheduler()->schedule(recordFrames(&fired), &target, 2.0f, Scheduler::REPEAT_FOREVER, 0.25f, false,
                          "key");
    runUntil(5.0);
    // The new delay counts from the rescheduling at 0.5, giving 0.75, then every two seconds. Had
    // the old timer survived, frame 60 would appear as well.
    EXPECT_EQ(fired, (std::vector<uint64_t>{frameAt(0.75), frameAt(2.75), frameAt(4.75)}));

    // The same key on another target is another timer.
    int other = 0;
    std::vector<uint64_t> otherFired;
    scheduler()->schedule(recordFrames(&otherFired), &other, 1.0f, false, "key");
    EXPECT_TRUE(scheduler()->isScheduled("key", &other));
    scheduler()->unschedule("key", &target);
    EXPECT_FALSE(scheduler()->isScheduled("key", &target));
    EXPECT_TRUE(scheduler()->isScheduled("key", &other));
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleThemselvesAndOthers) {
    int selfCalls = 0;
    int victimCalls = 0;
    int killerCalls = 0;
    scheduler()->schedule(
        [&](float) {
            ++selfCalls;
            scheduler()->unschedule("self", &target);
        },
        &target, 0.0f, false, "self");
    scheduler()->schedule(
        [&](float) {
            ++killerCalls;
            // From the second frame on there is no such timer left, so this also exercises
            // unscheduling a missing key.
            scheduler()->unschedule("victim", &target);
        },
        &target, 0.0f, false, "killer");
    // Registered after the killer, so it is removed on the first frame before its turn comes.
    scheduler()->schedule([&](float) { ++victimCalls; }, &target, 0.0f, false, "victim");
    frames(5);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(killerCalls, 5);
    EXPECT_EQ(victimCalls, 0);
}

TEST_F(SchedulerTest, ATargetDestroyedInsideItsOwnCallbackStopsCleanly) {
    RefPtr<Scene> stage(Scene::create());
    director->runWithScene(stage.get());
    frames(1);
    Node* node = Node::create();
    stage->addChild(node);
    frames(1); // the pool lets go: the stage holds the only reference
    ASSERT_EQ(node->getReferenceCount(), 1u);
    int calls = 0;
    int siblingCalls = 0;
    // The node is captured as a raw pointer, since a counted reference held by the callback would
    // keep it alive past the removal. Nothing may touch it after that call.
    node->schedule(
        [&, node](float) {
            ++calls;
            node->removeFromParent(); // the last reference: the node dies during its own call
        },
        0.1f, "die");
    // Due on the same frame as the first timer but registered later, so it must be dropped while
    // that frame's timers are still being run.
    node->schedule([&](float) { ++siblingCalls; }, 0.1f, "sibling");
    frames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(siblingCalls, 0);
    EXPECT_EQ(stage->getChildrenCount(), 0u);
}

TEST_F(SchedulerTest, PausedTargetsWaitAndKeepTheirTime) {
    std::vector<uint64_t> fired;
    scheduler()->schedule(recordFrames(&fired), &target, 1.0f, true, "key");
    EXPECT_TRUE(scheduler()->isTargetPaused(&target));
    runUntil(2.0);
    EXPECT_TRUE(fired.empty());
    scheduler()->resumeTarget(&target);
    EXPECT_FALSE(scheduler()->isTargetPaused(&target));
    // Time spent paused does not count: the one-second interval starts at the resume at 2.0, so
    // the first run is at 3.0.
    runUntil(3.0);
    EXPECT_EQ(fired, (std::vector<uint64_t>{frameAt(3.0)}));
    scheduler()->pauseTarget(&target);
    runUntil(3.5);
    scheduler()->resumeTarget(&target);
    runUntil(4.6);
    // The half-second pause pushes the next run from 4.0 to 4.5.
    EXPECT_EQ(fired, (std::vector<uint64_t>{frameAt(3.0), frameAt(4.5)}));

    // Off-stage nodes schedule paused and start with the stage.
    RefPtr<Node> node(Node::create());
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "tick");
    EXPECT_TRUE(scheduler()->isTargetPaused(node.get()));
    frames(3);
    EXPECT_EQ(ticks, 0);
    // Called by hand to stand in for joining a running scene; it resumes the node's timers, and
    // the matching exit below balances it.
    node->onEnter();
    frames(3);
    EXPECT_EQ(ticks, 3);
    node->onExit();
}

TEST_F(SchedulerTest, UpdatesRunByPriorityBeforeTimersAndActionsSurviveUnscheduleAll) {
    std::vector<std::string> order;
    int a = 0, b = 0, c = 0;
    // Registered first yet expected last, because updates precede timers. Among updates the lower
    // priority number goes first, and equal priorities keep registration order.
    scheduler()->schedule([&](float) { order.push_back("timer"); }, &a, 0.0f, false, "t");
    scheduler()->scheduleUpdate(&a, 5, false, [&](float) { order.push_back("a5"); });
    scheduler()->scheduleUpdate(&b, -1, false, [&](float) { order.push_back("b-1"); });
    scheduler()->scheduleUpdate(&c, 5, false, [&](float) { order.push_back("c5"); });
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"b-1", "a5", "c5", "timer"}));

    scheduler()->unscheduleAll();
    order.clear();
    frames(1);
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(scheduler()->isUpdateScheduled(&a));
    // The action manager's own entry is kept.
    EXPECT_TRUE(scheduler()->isUpdateScheduled(director->getActionManager()));
}

TEST_F(SchedulerTest, ManyTargetsKeepTheirOrderThroughReschedulingAndRemovalOfOneTarget) {
    std::vector<std::string> order;
    // Sized once and never grown, since the element addresses serve as target identities.
    std::vector<int> targets(50);
    // The name is copied into the callback because the argument is a temporary that is gone before
    // the callback runs.
    auto record = [&](const std::string& name) { return [&order, name](float) { order.push_back(name); }; };
    for (std::size_t i = 0; i < targets.size(); ++i) {
        scheduler()->schedule(record("t" + std::to_string(i)), &targets[i], 0.0f, false, "tick");
        scheduler()->scheduleUpdate(&targets[i], 0, false, record("u" + std::to_string(i)));
    }
    // A second key on one target, then rescheduling the first: it keeps its place.
    scheduler()->schedule(record("t0b"), &targets[0], 0.0f, false, "tick2");
    scheduler()->schedule(record("t3*"), &targets[3], 0.0f, false, "tick");
    scheduler()->unscheduleAllForTarget(&targets[1]);
    frames(1);
    // Fifty updates and fifty timers, less the two of target 1, plus the second key on target 0:
    // 99 calls, of which the first 49 are updates.
    ASSERT_EQ(order.size(), 2 * targets.size() - 2 + 1);
    EXPECT_EQ(order[0], "u0");
    EXPECT_EQ(order[1], "u2");
    const std::vector<std::string> timers(order.begin() + 49, order.end());
    EXPECT_EQ(timers[0], "t0");
    EXPECT_EQ(timers[1], "t2");
    EXPECT_EQ(timers[2], "t3*");
    // Timers run in the order their keys were first registered, not grouped by target, so the late
    // second key of target 0 comes after t49.
    EXPECT_EQ(timers.back(), "t0b");
    EXPECT_FALSE(scheduler()->isScheduled("tick", &targets[1]));
    EXPECT_FALSE(scheduler()->isUpdateScheduled(&targets[1]));
    EXPECT_TRUE(scheduler()->isScheduled("tick2", &targets[0]));
    EXPECT_FALSE(scheduler()->isScheduled("tick2", &targets[2]));
}

TEST_F(SchedulerTest, UpdateDtIsTheFrameDtAndEntriesAddedDuringUpdateWaitAFrame) {
    std::vector<float> dts;
    int late = 0;
    scheduler()->scheduleUpdate(&target, 0, false, [&](float dt) {
        dts.push_back(dt);
        // Adds the timer on the first call alone. Although timers run after updates, it must not
        // run until the following frame.
        if (dts.size() == 1) {
            scheduler()->schedule([&](float) { ++late; }, &late, 0.0f, false, "late");
        }
    });
    frames(1);
    EXPECT_EQ(late, 0);
    frames(1);
    EXPECT_EQ(late, 1);
    ASSERT_EQ(dts.size(), 2u);
    EXPECT_FLOAT_EQ(dts[0], 1.0f / 60.0f);
    scheduler()->unscheduleUpdate(&target);
    // A third frame shows that the removed update no longer adds to the recorded steps.
    frames(1);
    EXPECT_EQ(dts.size(), 2u);
}

} // namespace
} // namespace engine
