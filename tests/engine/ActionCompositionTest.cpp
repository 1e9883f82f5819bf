/*
 * Checks how actions built from other actions spend frame time: sequences, spawns, repeats, speed
 * changes and intervals driven by a callback. A test builds a composite, hands it to a node with
 * runAction, advances whole frames through the fixture and reads back the node, a call counter or
 * recorded progress values. At the default frame rate the first update after runAction is a step
 * at progress 0 and later ones add 1/60 s, so an action of 0.5 s ends on its 31st frame.
 */
#include "ActionTestFixture.h"

#include "engine/2d/actions/CallFunc.h"
#include "engine/2d/actions/CustomInterval.h"
#include "engine/2d/actions/DelayTime.h"
#include "engine/2d/actions/FadeTo.h"
#include "engine/2d/actions/MoveBy.h"
#include "engine/2d/actions/MoveTo.h"
#include "engine/2d/actions/Repeat.h"
#include "engine/2d/actions/RepeatForever.h"
#include "engine/2d/actions/ScaleBy.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/2d/actions/Spawn.h"
#include "engine/2d/actions/Speed.h"
#include "engine/base/LogCapture.h"
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

class ActionCompositionTest : public test::ActionTestFixture {
protected:
    // A call that counts itself.
    CallFunc* count(int& calls) {
        return CallFunc::create([&calls] { ++calls; });
    }
};

// Six shapes with a total length of zero must behave like a bare call: nothing on runAction, one
// call on the next update, then gone from the node.
TEST_F(ActionCompositionTest, ZeroLengthCompositionsFireAtTheNextActionUpdate) {
    using Make = std::function<Action*(int& calls)>;
    const auto call = [](int& calls) { return CallFunc::create([&calls] { ++calls; }); };
    const std::vector<std::pair<std::string, Make>> cases = {
        {"zero delay then a call",
         [&](int& calls) {
             return Sequence::create({DelayTime::create(0.0f), call(calls)});
         }},
        {"one-step sequence", [&](int& calls) { return Sequence::create({call(calls)}); }},
        {"nested sequences", [&](int& calls) { return Sequence::create({Sequence::create({call(calls)})}); }},
        {"spawn of a call",
         [&](int& calls) {
             return Spawn::create({call(calls), DelayTime::create(0.0f)});
         }},
        {"repeat once", [&](int& calls) { return Repeat::create(call(calls), 1); }},
        {"zero-length move then a call",
         [&](int& calls) {
             return Sequence::create({MoveBy::create(0.0f, {5.0f, 0.0f}), call(calls)});
         }},
    };
    for (const auto& [name, make] : cases) {
        Node* node = addNode();
        int calls = 0;
        node->runAction(make(calls));
        EXPECT_EQ(calls, 0) << name << ": nothing happens before the next action update";
        frames(1);
        EXPECT_EQ(calls, 1) << name;
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << name;
        frames(2);
        EXPECT_EQ(calls, 1) << name;
    }
}

TEST_F(ActionCompositionTest, ASequenceStepStartsInTheFrameTheStepBeforeItEnds) {
    Node* node = addNode({1.0f, 2.0f});
    std::vector<Vec2> seen;
    node->runAction(Sequence::create({MoveBy::create(0.5f, {100.0f, 0.0f}), DelayTime::create(0.0f),
                                      CallFunc::create([&] { seen.push_back(node->getPosition()); }),
                                      MoveBy::create(0.5f, {0.0f, 100.0f})}));
    // framesFor(0.5) is 31, so after 30 frames the move stands at 29/60 s and the call is still
    // waiting. The 31st frame reaches 0.5 s, and in it the move ends, the zero delay passes, the
    // call runs and the second move takes its start.
    frames(framesFor(0.5) - 1);
    EXPECT_TRUE(seen.empty());
    frames(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], Vec2(101.0f, 2.0f)) << "the call sees the move's exact final value";
    frames(15);
    EXPECT_NEAR(node->getPositionY(), 52.0f, 0.01f);
    frames(15);
    EXPECT_EQ(node->getPosition(), Vec2(101.0f, 102.0f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionCompositionTest, ASequenceCatchesUpWithEveryStepInALongFrame) {
    // A frame now lasts one second. The first is the step at progress 0; the second covers the
    // whole 0.2 s, so it has to finish both moves and both calls in order, with leftover time
    // passed from step to step.
    director->setAnimationInterval(1.0f);
    Node* node = addNode();
    int calls = 0;
    node->runAction(Sequence::create({MoveBy::create(0.1f, {10.0f, 0.0f}), count(calls),
                                      MoveBy::create(0.1f, {0.0f, 10.0f}), count(calls)}));
    frames(2);
    EXPECT_EQ(node->getPosition(), Vec2(10.0f, 10.0f));
    EXPECT_EQ(calls, 2);
}

TEST_F(ActionCompositionTest, AnEmptySequenceOrSpawnEndsAtOnceAndNullStepsAreRefused) {
    Node* node = addNode();
    node->runAction(Sequence::create({}));
    node->runAction(Spawn::create({}));
    frames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Capturing starts here, for the four refused calls below. One null among good steps is enough
    // to refuse the whole composite.
    LogCapture log;
    EXPECT_EQ(Sequence::create({DelayTime::create(1.0f), nullptr}), nullptr);
    EXPECT_EQ(Spawn::create({nullptr}), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(log.count("null action"), 4);
}

TEST_F(ActionCompositionTest, ASpawnRunsItsActionsTogetherEachToItsOwnEnd) {
    Node* node = addNode();
    Spawn* spawn = Spawn::create({MoveBy::create(1.0f, {100.0f, 0.0f}), FadeTo::create(0.5f, 0)});
    EXPECT_EQ(spawn->getDuration(), 1.0f);
    node->runAction(spawn);
    runFor(0.25);
    EXPECT_NEAR(node->getPositionX(), 25.0f, 0.01f);
    EXPECT_NEAR(node->getOpacity(), 128, 1);
    frames(15);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_NEAR(node->getPositionX(), 50.0f, 0.01f);
    frames(30);
    EXPECT_EQ(node->getPositionX(), 100.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionCompositionTest, RepeatRunsItsActionTheGivenNumberOfTimes) {
    Node* node = addNode();
    int calls = 0;
    RefPtr<Repeat> repeat(Repeat::create(Sequence::create({DelayTime::create(0.25f), count(calls)}), 3));
    EXPECT_EQ(repeat->getDuration(), 0.75f);
    node->runAction(repeat.get());
    for (int run = 1; run <= 3; ++run) {
        // The first run needs 16 frames, the step at 0 and 15 more for 0.25 s. Later runs need 15,
        // 14 here and one below, because a run starts in the frame in which the run before it
        // ended.
        frames(run == 1 ? framesFor(0.25) - 1 : 14);
        EXPECT_EQ(calls, run - 1) << "just before run " << run << " ends";
        frames(1);
        EXPECT_EQ(calls, run);
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    frames(60);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(repeat->getCompletedRuns(), 3u);
}

TEST_F(ActionCompositionTest, RepeatRestartsEachRunFromWhereTheLastEnded) {
    Node* node = addNode();
    node->runAction(Repeat::create(MoveBy::create(0.25f, {10.0f, 0.0f}), 4));
    // 0.4 s is 1.6 runs of 0.25 s: one full run gives 10, and 0.6 of the second adds 6. The 36
    // frames after it bring the total to 1 s, the end of the fourth run.
    runFor(0.4);
    EXPECT_NEAR(node->getPositionX(), 16.0f, 0.01f);
    frames(36);
    EXPECT_EQ(node->getPositionX(), 40.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionCompositionTest, RepeatOfAZeroLengthActionRunsEveryTimeAtTheNextUpdate) {
    Node* node = addNode();
    int calls = 0;
    // With no length, the four runs fit in one update, while RepeatForever over a call does one
    // run per update. A count of 0 ends the repeat without running its action.
    node->runAction(Repeat::create(count(calls), 4));
    int none = 0;
    node->runAction(Repeat::create(count(none), 0));
    frames(1);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionCompositionTest, RepeatForeverKeepsInStepWithFrameTime) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.5f), count(calls)})));
    // These 30 frames stop one short of the first end, and a pass of the loop is 1 + 29 frames,
    // one run of 0.5 s. A frame lost at a restart would leave the count behind.
    frames(framesFor(0.5) - 1);
    for (int run = 1; run <= 20; ++run) {
        EXPECT_EQ(calls, run - 1);
        frames(1);
        EXPECT_EQ(calls, run) << "run " << run << " ends on frame " << 30 * run;
        frames(29);
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionCompositionTest, RepeatForeverOfAMoveAndItsReverseSwingsBackAndForth) {
    Node* node = addNode({10.0f, 0.0f});
    MoveBy* move = MoveBy::create(0.5f, {100.0f, 0.0f});
    RefPtr<RepeatForever> forever(RepeatForever::create(Sequence::create({move, move->reverse()})));
    node->runAction(forever.get());
    runFor(0.5);
    EXPECT_NEAR(node->getPositionX(), 110.0f, 0.01f);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 0.01f);
    // Another 570 frames are 9.5 s, so 10.5 s have passed: ten whole cycles of 1 s and half of the
    // eleventh, which puts the node at the far end again.
    frames(60 * 9 + 30);
    EXPECT_NEAR(node->getPositionX(), 110.0f, 0.05f);
    EXPECT_EQ(forever->getCompletedRuns(), 10u);
    node->stopAllActions();
    EXPECT_EQ(forever->getTarget(), nullptr);
}

TEST_F(ActionCompositionTest, RepeatForeverOfACallCallsOncePerFrame) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(RepeatForever::create(count(calls)));
    // The call has no length, so the loop must leave after one run per update; running on while
    // time allows would never return from the first frame.
    frames(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(ActionCompositionTest, SpeedScalesTheTimeOfItsAction) {
    Node* node = addNode();
    RefPtr<Speed> speed(Speed::create(MoveBy::create(1.0f, {100.0f, 0.0f}), 2.0f));
    node->runAction(speed.get());
    // Scaled time adds up across the changes: 0.25 s at speed 2 is 0.5 s of the move, 0.5 s at
    // speed 0.5 adds 0.25 s, and at speed 4 the last 0.25 s is over well before 30 frames.
    runFor(0.25);
    EXPECT_NEAR(node->getPositionX(), 50.0f, 0.01f);
    speed->setSpeed(0.5f);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 75.0f, 0.05f);
    speed->setSpeed(4.0f);
    frames(30);
    EXPECT_EQ(node->getPositionX(), 100.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionCompositionTest, ACallThatRemovesItsOwnNodeEndsTheSequenceSafely) {
    RefPtr<Node> keep(addNode());
    Node* node = keep.get();
    keep = nullptr; // only the scene holds it now
    int after = 0;
    // The call removes the node in the middle of the sequence's own step. The node pointer may
    // dangle afterwards, so the checks use the scene, the counter and the manager.
    node->runAction(Sequence::create({CallFunc::create([node] { node->removeFromParentAndCleanup(true); }),
                                      count(after), MoveBy::create(1.0f, {10.0f, 0.0f})}));
    frames(3);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionCompositionTest, ACallThatStopsItsNodesActionsEndsEveryComposite) {
    using Wrap = std::function<Action*(FiniteTimeAction * inner)>;
    // The wrappers put different parents, or none in the first case, around an inner sequence that
    // stops the node's actions from inside a step. Neither the rest of the sequence nor another
    // run by the parent may follow.
    const std::vector<std::pair<std::string, Wrap>> cases = {
        {"sequence", [](FiniteTimeAction* inner) { return inner; }},
        {"repeat", [](FiniteTimeAction* inner) { return Repeat::create(inner, 3); }},
        {"repeat forever", [](FiniteTimeAction* inner) { return RepeatForever::create(inner); }},
        {"spawn", [](FiniteTimeAction* inner) { return Spawn::create({inner}); }},
        {"speed", [](FiniteTimeAction* inner) { return Speed::create(inner, 2.0f); }},
    };
    for (const auto& [name, wrap] : cases) {
        Node* node = addNode();
        int after = 0;
        node->runAction(wrap(Sequence::create(
            {DelayTime::create(0.1f), CallFunc::create([node] { node->stopAllActions(); }), count(after)})));
        frames(30);
        EXPECT_EQ(after, 0) << name;
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << name;
    }
}

TEST_F(ActionCompositionTest, ClonedCompositesRunIndependently) {
    Node* first = addNode();
    Node* second = addNode({0.0f, 50.0f});
    Sequence* path =
        Sequence::create({MoveBy::create(0.25f, {10.0f, 0.0f}), MoveBy::create(0.25f, {0.0f, 10.0f})});
    RepeatForever* forever = RepeatForever::create(Repeat::create(path, 2));
    first->runAction(forever);
    second->runAction(forever->clone());
    // 0.75 s is one pass along the path and the first half of the next: x has moved twice by 10, y
    // once.
    runFor(0.75);
    EXPECT_NEAR(first->getPositionX(), 20.0f, 0.01f);
    EXPECT_NEAR(first->getPositionY(), 10.0f, 0.01f);
    EXPECT_NEAR(second->getPositionX(), 20.0f, 0.01f);
    EXPECT_NEAR(second->getPositionY(), 60.0f, 0.01f);
}

TEST_F(ActionCompositionTest, ReversedCompositesRunBackwards) {
    Node* node = addNode();
    Sequence* path = Sequence::create({MoveBy::create(0.25f, {10.0f, 0.0f}), ScaleBy::create(0.25f, 2.0f)});
    Spawn* both = Spawn::create({Repeat::create(path, 2), MoveBy::create(0.5f, {0.0f, 8.0f})});
    node->runAction(Sequence::create({both, both->reverse()}));
    runFor(1.0);
    EXPECT_NEAR(node->getPositionX(), 20.0f, 0.01f);
    EXPECT_NEAR(node->getPositionY(), 8.0f, 0.01f) << "moves in a spawn add up";
    EXPECT_NEAR(node->getScaleX(), 4.0f, 1e-4f);
    // In the reverse the short move starts at once instead of mirroring its place in time: after
    // 0.25 s y is already halfway from 8 back to 0, while x waits for the scaling step to be
    // undone.
    frames(15);
    EXPECT_NEAR(node->getScaleX(), 2.0f, 1e-4f) << "the reverse undoes the last step first";
    EXPECT_NEAR(node->getPositionX(), 20.0f, 0.01f);
    EXPECT_NEAR(node->getPositionY(), 4.0f, 0.01f);
    frames(45);
    EXPECT_NEAR(node->getPositionX(), 0.0f, 0.01f);
    EXPECT_NEAR(node->getPositionY(), 0.0f, 0.01f);
    EXPECT_NEAR(node->getScaleX(), 1.0f, 1e-4f);
}

TEST_F(ActionCompositionTest, CustomIntervalReportsProgressEachStep) {
    Node* node = addNode();
    std::vector<float> seen;
    Node* seenTarget = nullptr;
    // 0.05 s is three frames, so the callback gets 0, 1/3, 2/3 and 1; of the six frames run, the
    // last two must not call it. The target is read inside the callback, while the action is
    // running.
    node->runAction(CustomInterval::create(0.05f, [&](CustomInterval& action, float t) {
        seen.push_back(t);
        seenTarget = action.getTarget();
    }));
    frames(6);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen.front(), 0.0f);
    EXPECT_NEAR(seen[1], 1.0f / 3.0f, 1e-4f);
    EXPECT_EQ(seen.back(), 1.0f);
    EXPECT_EQ(seenTarget, node);
}

TEST_F(ActionCompositionTest, CustomIntervalFollowsADurationChangedWhileRunning) {
    Node* node = addNode();
    std::vector<float> seen;
    RefPtr<CustomInterval> action(
        CustomInterval::create(1.0f, [&](CustomInterval&, float t) { seen.push_back(t); }));
    node->runAction(action.get());
    runFor(0.5);
    // Elapsed time is kept and divided by the new duration, so progress drops back: the next frame
    // gives 31/60 s of 2 s, about 0.26 after 0.5.
    action->setDuration(2.0f);
    frames(30);
    EXPECT_NEAR(seen.back(), 0.5f, 1e-4f) << "one second of two";
    action->setDuration(0.0f);
    const std::size_t before = seen.size();
    frames(1);
    ASSERT_EQ(seen.size(), before + 1);
    EXPECT_EQ(seen.back(), 1.0f) << "a duration of 0 ends it at the next step";
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    frames(5);
    EXPECT_EQ(seen.size(), before + 1);
}

TEST_F(ActionCompositionTest, CustomIntervalEndsRightAfterSettingItsDurationToZero) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(CustomInterval::create(10.0f, [&calls](CustomInterval& action, float) {
        // Set from inside the callback, a duration of 0 ends the action in that same step with no
        // closing call at 1, unlike a change made between frames in the test above.
        if (++calls == 3) {
            action.setDuration(0.0f);
        }
    }));
    frames(10);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionCompositionTest, CustomIntervalCopiesAndReversals) {
    std::vector<float> seen;
    RefPtr<CustomInterval> original(
        CustomInterval::create(1.0f, [&](CustomInterval&, float t) { seen.push_back(t); }));
    original->setDuration(0.25f);
    Node* node = addNode();
    node->runAction(Sequence::create({original->clone(), original->reverse()}));
    runFor(0.5);
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen.front(), 0.0f);
    // Index 15 is 15/60 s = 0.25 s after the first step, the end of the clone; with the old
    // duration of 1 s it would hold 0.25.
    EXPECT_NEAR(seen[15], 1.0f, 1e-4f) << "the copy keeps the changed duration";
    EXPECT_EQ(seen.back(), 0.0f) << "the reverse runs from 1 to 0";
    EXPECT_FALSE(original->isReversed());
    EXPECT_TRUE(original->reverse()->isReversed());
    EXPECT_FALSE(original->reverse()->reverse()->isReversed());
}

} // namespace
} // namespace engine
