/*
 * Runs the single actions on a node and checks what they leave behind: position, scale, rotation,
 * opacity, colour and visibility. The larger tests are driven by tables whose rows pair an action
 * with the state to start from and the results expected. For interval actions applyState sets the
 * node up, stateOf reads it back, and the halfway state is compared with a tolerance but the final
 * one exactly. Other tests follow an action when its node leaves the stage, is cleaned up or dies,
 * and check reverses and clones.
 */
#include "ActionTestFixture.h"
#include "ProbeNode.h"

#include "engine/2d/LayerColor.h"
#include "engine/2d/actions/BezierBy.h"
#include "engine/2d/actions/BezierTo.h"
#include "engine/2d/actions/CallFunc.h"
#include "engine/2d/actions/DelayTime.h"
#include "engine/2d/actions/FadeIn.h"
#include "engine/2d/actions/FadeOut.h"
#include "engine/2d/actions/FadeTo.h"
#include "engine/2d/actions/Hide.h"
#include "engine/2d/actions/JumpBy.h"
#include "engine/2d/actions/JumpTo.h"
#include "engine/2d/actions/MoveBy.h"
#include "engine/2d/actions/MoveTo.h"
#include "engine/2d/actions/Place.h"
#include "engine/2d/actions/RemoveSelf.h"
#include "engine/2d/actions/RotateBy.h"
#include "engine/2d/actions/RotateTo.h"
#include "engine/2d/actions/ScaleBy.h"
#include "engine/2d/actions/ScaleTo.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/2d/actions/Show.h"
#include "engine/2d/actions/TintBy.h"
#include "engine/2d/actions/TintTo.h"
#include "engine/2d/actions/ToggleVisibility.h"
#include "engine/base/LogCapture.h"
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

// What an action can change on a node.
struct NodeState {
    // The defaults must match a freshly created node. The expected states set just the property
    // their action changes, and the comparisons cover the whole struct, so an action that disturbs
    // something else fails too.
    Vec2 position;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotation = 0.0f;
    uint8_t opacity = 255;
    Color3B color = Color3B::WHITE;
};

// The initialiser follows the order of the fields in NodeState. Rotation is read from the x skew;
// the RotateTo tests look at the y skew as well.
NodeState stateOf(const Node* node) {
    return {node->getPosition(),      node->getScaleX(),  node->getScaleY(),
            node->getRotationSkewX(), node->getOpacity(), node->getColor()};
}

void applyState(Node* node, const NodeState& state) {
    node->setPosition(state.position);
    node->setScale(state.scaleX, state.scaleY);
    node->setRotation(state.rotation);
    node->setOpacity(state.opacity);
    node->setColor(state.color);
}

// Positions and degrees may be off by 0.01 and scales by 0.0001. Opacity and colour are whole
// numbers from 0 to 255, so a halfway value such as 177.5 may land on either side, hence the
// tolerance of 1. The trace adds the case name to a failure in here.
void expectNear(const NodeState& actual, const NodeState& expected, const std::string& where) {
    SCOPED_TRACE(where);
    EXPECT_NEAR(actual.position.x, expected.position.x, 0.01f);
    EXPECT_NEAR(actual.position.y, expected.position.y, 0.01f);
    EXPECT_NEAR(actual.scaleX, expected.scaleX, 1e-4f);
    EXPECT_NEAR(actual.scaleY, expected.scaleY, 1e-4f);
    EXPECT_NEAR(actual.rotation, expected.rotation, 0.01f);
    EXPECT_NEAR(actual.opacity, expected.opacity, 1);
    EXPECT_NEAR(actual.color.r, expected.color.r, 1);
    EXPECT_NEAR(actual.color.g, expected.color.g, 1);
    EXPECT_NEAR(actual.color.b, expected.color.b, 1);
}

// Final values are compared bit for bit.
void expectExact(const NodeState& actual, const NodeState& expected, const std::string& where) {
    SCOPED_TRACE(where);
    EXPECT_EQ(actual.position.x, expected.position.x);
    EXPECT_EQ(actual.position.y, expected.position.y);
    EXPECT_EQ(actual.scaleX, expected.scaleX);
    EXPECT_EQ(actual.scaleY, expected.scaleY);
    EXPECT_EQ(actual.rotation, expected.rotation);
    EXPECT_EQ(actual.opacity, expected.opacity);
    EXPECT_EQ(actual.color, expected.color);
}

NodeState at(Vec2 position) {
    NodeState state;
    state.position = position;
    return state;
}

NodeState scaled(float x, float y) {
    NodeState state;
    state.scaleX = x;
    state.scaleY = y;
    return state;
}

NodeState rotated(float degrees) {
    NodeState state;
    state.rotation = degrees;
    return state;
}

NodeState withOpacity(uint8_t opacity) {
    NodeState state;
    state.opacity = opacity;
    return state;
}

NodeState withColor(Color3B color) {
    NodeState state;
    state.color = color;
    return state;
}

struct IntervalCase {
    std::string name;
    // A factory instead of a ready action: created actions are left to the autorelease pool, and
    // one made with the table could be gone after the frames of earlier cases.
    std::function<FiniteTimeAction*()> make;
    NodeState start;
    // After half of the one-second action.
    NodeState middle;
    // Compared bit for bit, so the MoveBy row spells out the float arithmetic, as in 0.7f + 0.1f.
    NodeState end;
};

class ActionsTest : public test::ActionTestFixture {};

TEST_F(ActionsTest, IntervalActionsPassTheMiddleAndEndExactlyOnTheirFinalValues) {
    // Static, so that the lambdas can use it without a capture. Halfway along the curve the two
    // control points weigh 3/8 each and the end point 1/8: x = 37.5 + 12.5 = 50 and y = 37.5 +
    // 37.5 = 75, which BezierBy shifts by its start of (10, 10).
    static const BezierPath arc{{0.0f, 100.0f}, {100.0f, 100.0f}, {100.0f, 0.0f}};
    // Some rows need working out. JumpBy with three hops is 1.5 hops in, at the top of the second:
    // x = 1 + 30 and y = 2 + 5 + 40 = 47. JumpTo with height -40 is at 50 - 40 = 10. TintBy heads
    // for the limited value, so blue goes from 50 to 255 and passes 153, not 50 + 150 = 200.
    // ScaleBy multiplies the scale found at the start: 2 goes to 0.02 by way of 1.01. RotateBy
    // does not reduce its angle: 10 ends at 370.
    const std::vector<IntervalCase> cases = {
        {"MoveTo", [] { return MoveTo::create(1.0f, Vec2(100.0f, -50.0f)); }, at({10.0f, 20.0f}),
         at({55.0f, -15.0f}), at({100.0f, -50.0f})},
        // Values with no exact float form: start + (end - start) * 1 would miss the end.
        {"MoveTo inexact", [] { return MoveTo::create(1.0f, Vec2(0.3f, 0.7f)); }, at({0.1f, 0.9f}),
         at({0.2f, 0.8f}), at({0.3f, 0.7f})},
        {"MoveBy", [] { return MoveBy::create(1.0f, Vec2(0.1f, -0.2f)); }, at({0.7f, 0.3f}),
         at({0.75f, 0.2f}), at({0.7f + 0.1f, 0.3f - 0.2f})},
        {"ScaleTo uniform", [] { return ScaleTo::create(1.0f, 2.0f); }, scaled(1.0f, 1.0f),
         scaled(1.5f, 1.5f), scaled(2.0f, 2.0f)},
        {"ScaleTo x y", [] { return ScaleTo::create(1.0f, 0.5f, 3.0f); }, scaled(1.0f, 1.0f),
         scaled(0.75f, 2.0f), scaled(0.5f, 3.0f)},
        {"ScaleBy", [] { return ScaleBy::create(1.0f, 0.01f); }, scaled(2.0f, -1.0f), scaled(1.01f, -0.505f),
         scaled(2.0f * 0.01f, -0.01f)},
        {"RotateBy", [] { return RotateBy::create(1.0f, 360.0f); }, rotated(10.0f), rotated(190.0f),
         rotated(370.0f)},
        {"RotateBy negative", [] { return RotateBy::create(1.0f, -30.0f); }, rotated(15.0f), rotated(0.0f),
         rotated(-15.0f)},
        {"FadeTo", [] { return FadeTo::create(1.0f, 25); }, withOpacity(255), withOpacity(140),
         withOpacity(25)},
        {"FadeIn from the current opacity", [] { return FadeIn::create(1.0f); }, withOpacity(100),
         withOpacity(178), withOpacity(255)},
        {"FadeOut from the current opacity", [] { return FadeOut::create(1.0f); }, withOpacity(160),
         withOpacity(80), withOpacity(0)},
        {"TintTo", [] { return TintTo::create(1.0f, 0, 0, 0); }, withColor({200, 100, 50}),
         withColor({100, 50, 25}), withColor({0, 0, 0})},
        {"TintBy stops at the channel ends", [] { return TintBy::create(1.0f, -100, 50, 300); },
         withColor({200, 100, 50}), withColor({150, 125, 153}), withColor({100, 150, 255})},
        {"JumpTo", [] { return JumpTo::create(1.0f, Vec2(200.0f, 0.0f), 50.0f, 1); }, at({0.0f, 0.0f}),
         at({100.0f, 50.0f}), at({200.0f, 0.0f})},
        {"JumpTo hopping down", [] { return JumpTo::create(1.0f, Vec2(0.0f, 100.0f), -40.0f, 1); },
         at({0.0f, 0.0f}), at({0.0f, 10.0f}), at({0.0f, 100.0f})},
        {"JumpBy three hops", [] { return JumpBy::create(1.0f, Vec2(60.0f, 10.0f), 40.0f, 3); },
         at({1.0f, 2.0f}), at({31.0f, 47.0f}), at({61.0f, 12.0f})},
        {"JumpBy in place", [] { return JumpBy::create(1.0f, Vec2(0.0f, 0.0f), 30.0f, 1); },
         at({5.5f, 7.25f}), at({5.5f, 37.25f}), at({5.5f, 7.25f})},
        {"BezierTo absolute points", [] { return BezierTo::create(1.0f, arc); }, at({0.0f, 0.0f}),
         at({50.0f, 75.0f}), at({100.0f, 0.0f})},
        {"BezierBy relative points", [] { return BezierBy::create(1.0f, arc); }, at({10.0f, 10.0f}),
         at({60.0f, 85.0f}), at({110.0f, 10.0f})},
    };
    for (const IntervalCase& c : cases) {
        Node* node = addNode();
        applyState(node, c.start);
        node->runAction(c.make());
        runFor(0.5);
        expectNear(stateOf(node), c.middle, c.name + " in the middle");
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << c.name;
        // Together with the 31 frames before, this reaches 1 s. The five frames further down would
        // show a finished action still writing to the node.
        frames(30);
        expectExact(stateOf(node), c.end, c.name + " at the end");
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << c.name;
        frames(5);
        expectExact(stateOf(node), c.end, c.name + " after the end");
    }
}

TEST_F(ActionsTest, AnActionStartsAtTheNextActionUpdateFromTheStateItFindsThen) {
    Node* node = addNode({10.0f, 0.0f});
    node->runAction(MoveBy::create(0.5f, {100.0f, 0.0f}));
    EXPECT_EQ(node->getPositionX(), 10.0f);
    // The first update is the step at progress 0 and moves nothing, so the 15 frames after it are
    // 0.25 s of 0.5 s, half of the 100.
    frames(1);
    EXPECT_EQ(node->getPositionX(), 10.0f);
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 60.0f, 0.01f);
    frames(15);
    EXPECT_EQ(node->getPositionX(), 110.0f);
}

struct RotateCase {
    float start;
    float target;
    float middle;
    float end;
};

// The start is first reduced to less than one turn, keeping its sign. The difference to the target
// is then shifted by 360 once if it exceeds 180 either way, and the node turns by the result. From
// 350 to 10 the difference -340 becomes 20 and the node ends at 370; from 0 to 1080 one shift
// leaves 720, so it still makes two turns.
TEST_F(ActionsTest, RotateToReducesTheStartAndWrapsTheTurnOnce) {
    // start, target, angle halfway, final angle
    const std::vector<RotateCase> cases = {
        {0.0f, 1080.0f, 360.0f, 720.0f},     // turns 720 degrees
        {360.0f, 0.0f, 0.0f, 0.0f},          // already there: no turn
        {350.0f, 10.0f, 360.0f, 370.0f},     // 20 degrees forward through 360
        {-170.0f, 170.0f, -180.0f, -190.0f}, // 20 degrees backward through -180
        {0.0f, 45.0f, 22.5f, 45.0f},         // no wrap: ends on the target
        {0.0f, 135.0f, 67.5f, 135.0f},       // no wrap: ends on the target
        {0.0f, -135.0f, -67.5f, -135.0f},    // no wrap: ends on the target
        {90.0f, -135.0f, 157.5f, 225.0f},    // -225 wraps to +135
        {-400.0f, 0.0f, -20.0f, 0.0f},       // -400 reduces to -40, keeping its sign
        {720.0f, 190.0f, -85.0f, -170.0f},   // 720 reduces to 0; +190 wraps to -170
    };
    for (const RotateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.target);
        Node* node = addNode();
        node->setRotation(c.start);
        node->runAction(RotateTo::create(1.0f, c.target));
        runFor(0.5);
        EXPECT_NEAR(node->getRotationSkewX(), c.middle, 0.01f);
        frames(30);
        EXPECT_EQ(node->getRotationSkewX(), c.end);
        EXPECT_EQ(node->getRotationSkewY(), c.end);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionsTest, RotateByAFullTurnThenRotateToZeroDoesNotSpinBack) {
    Node* node = addNode();
    // RotateTo finds the node at 360, which reduces to 0, so there is nothing left to turn. The
    // fmod check below accepts both 0 and 360.
    node->runAction(Sequence::create({RotateBy::create(0.5f, 360.0f), RotateTo::create(0.5f, 0.0f)}));
    runFor(0.25);
    EXPECT_NEAR(node->getRotation(), 180.0f, 0.01f);
    frames(15);
    for (int i = 0; i < 30; ++i) {
        frames(1);
        // 0 and 360 look the same: the node must not move at all.
        EXPECT_EQ(std::fmod(node->getRotation(), 360.0f), 0.0f) << "frame " << i;
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RotateToTurnsEachSkewOnItsOwn) {
    Node* node = addNode();
    node->setRotationSkewX(350.0f);
    node->setRotationSkewY(0.0f);
    // The turn is worked out per axis: x goes from 350 by 20 to 370, y from 0 by 90 to 90.
    node->runAction(RotateTo::create(0.5f, 10.0f, 90.0f));
    runFor(0.5);
    EXPECT_EQ(node->getRotationSkewX(), 370.0f);
    EXPECT_EQ(node->getRotationSkewY(), 90.0f);
}

struct InstantCase {
    std::string name;
    std::function<FiniteTimeAction*()> make;
    bool visibleBefore;
    bool visibleAfter;
};

TEST_F(ActionsTest, VisibilityActionsApplyAtTheNextActionUpdate) {
    const std::vector<InstantCase> cases = {
        {"Show", [] { return Show::create(); }, false, true},
        {"Hide", [] { return Hide::create(); }, true, false},
        {"Toggle shown", [] { return ToggleVisibility::create(); }, true, false},
        {"Toggle hidden", [] { return ToggleVisibility::create(); }, false, true},
        {"Show reversed", [] { return Show::create()->reverse(); }, true, false},
        {"Hide reversed", [] { return Hide::create()->reverse(); }, false, true},
    };
    for (const InstantCase& c : cases) {
        Node* node = addNode();
        // The starting visibility is the opposite of the expected one in each row, so an action
        // that did nothing would fail.
        node->setVisible(c.visibleBefore);
        node->runAction(c.make());
        EXPECT_EQ(node->isVisible(), c.visibleBefore) << c.name << " before the frame";
        frames(1);
        EXPECT_EQ(node->isVisible(), c.visibleAfter) << c.name;
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << c.name;
    }
}

TEST_F(ActionsTest, PlacePutsTheNodeAtItsPositionAtTheNextActionUpdate) {
    Node* node = addNode({1.0f, 2.0f});
    node->runAction(Place::create({0.3f, -7.0f}));
    EXPECT_EQ(node->getPosition(), Vec2(1.0f, 2.0f));
    frames(1);
    EXPECT_EQ(node->getPosition(), Vec2(0.3f, -7.0f));
}

TEST_F(ActionsTest, CallFuncCallsOnceAtTheNextActionUpdate) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(CallFunc::create([&calls] { ++calls; }));
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
    frames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionsTest, CallFuncWithoutAFunctionIsRefused) {
    LogCapture log;
    // nullptr turns into an empty std::function, which would throw when called; create refuses it
    // up front with a log line and a null result.
    EXPECT_EQ(CallFunc::create(nullptr), nullptr);
    EXPECT_TRUE(log.contains("empty function"));
}

using test::ProbeNode;

TEST_F(ActionsTest, RemoveSelfRemovesAndDestroysItsNodeAndEndsTheSequence) {
    // The node reports its destruction through this flag, so the flag is declared first. The node
    // pointer is not valid after runFor; the checks use the flags, the scene and the manager.
    bool destroyed = false;
    ProbeNode* node = ProbeNode::create(&destroyed);
    scene->addChild(node);
    bool calledAfter = false;
    node->runAction(Sequence::create({MoveBy::create(0.25f, {10.0f, 0.0f}), RemoveSelf::create(),
                                      CallFunc::create([&calledAfter] { calledAfter = true; })}));
    runFor(0.25);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_FALSE(calledAfter);
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RemoveSelfWithoutCleanupKeepsTheNodesOtherActionsForLater) {
    RefPtr<Node> node(addNode());
    node->runAction(MoveBy::create(1.0f, {60.0f, 0.0f}));
    // Half a second in, the sequence takes the node off the stage with the move half done.
    // create(false) means no cleanup, so the move stays with the manager and waits. It has 30
    // frames left, and 40 are run after the node returns.
    node->runAction(Sequence::create({DelayTime::create(0.5f), RemoveSelf::create(false)}));
    runFor(0.5);
    EXPECT_EQ(node->getParent(), nullptr);
    const float x = node->getPositionX();
    frames(10);
    EXPECT_EQ(node->getPositionX(), x) << "actions wait while the node is off stage";
    ASSERT_EQ(node->getNumberOfRunningActions(), 1u);
    scene->addChild(node.get());
    frames(40);
    EXPECT_EQ(node->getPositionX(), 60.0f);
}

TEST_F(ActionsTest, ActionsWaitForANodeThatIsNotRunning) {
    RefPtr<Node> node(Node::create());
    node->runAction(MoveBy::create(0.5f, {100.0f, 0.0f}));
    frames(40);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    scene->addChild(node.get());
    frames(1);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 50.0f, 0.01f);
    node->removeFromParentAndCleanup(false);
    frames(20);
    EXPECT_NEAR(node->getPositionX(), 50.0f, 0.01f);
    scene->addChild(node.get());
    // No frame goes on a new start here: 15 frames cover the remaining 0.25 s, so the action goes
    // on from 50 instead of beginning again.
    frames(15);
    EXPECT_EQ(node->getPositionX(), 100.0f);
}

TEST_F(ActionsTest, CleanupStopsActionsForGood) {
    RefPtr<Node> node(addNode());
    // The reference lets the test look at the action after the manager has dropped it: cleanup
    // clears its target, and putting the node back on stage does not bring the move back.
    RefPtr<Action> action(node->runAction(MoveBy::create(1.0f, {100.0f, 0.0f})));
    runFor(0.25);
    node->removeFromParentAndCleanup(true);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(action->getTarget(), nullptr);
    const float x = node->getPositionX();
    scene->addChild(node.get());
    frames(60);
    EXPECT_EQ(node->getPositionX(), x);
}

TEST_F(ActionsTest, ActionsDieWithTheirNode) {
    RefPtr<Action> action;
    {
        // The flag must outlive the node, so the frame that lets the pool release the node runs
        // inside this block. The node is not on stage, but the manager counts its action all the
        // same.
        bool destroyed = false;
        RefPtr<Node> node(ProbeNode::create(&destroyed));
        action = node->runAction(MoveBy::create(1.0f, {100.0f, 0.0f}));
        EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 1u);
        node = nullptr;
        frames(1);
        ASSERT_TRUE(destroyed);
    }
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(action->getTarget(), nullptr);
    frames(2);
}

TEST_F(ActionsTest, ActionsWorkOnAnyNodeKind) {
    LayerColor* layer = LayerColor::create(Color4B{255, 0, 0, 255}, 100.0f, 100.0f);
    scene->addChild(layer);
    layer->runAction(FadeTo::create(0.5f, 25));
    layer->runAction(MoveTo::create(0.5f, {30.0f, 40.0f}));
    layer->runAction(TintTo::create(0.5f, 0, 0, 0));
    runFor(0.5);
    EXPECT_EQ(layer->getOpacity(), 25);
    EXPECT_EQ(layer->getPosition(), Vec2(30.0f, 40.0f));
    EXPECT_EQ(layer->getColor(), Color3B(0, 0, 0));
}

TEST_F(ActionsTest, ByActionsFollowedByTheirReverseRestoreTheNode) {
    const std::vector<std::pair<std::string, std::function<FiniteTimeAction*()>>> cases = {
        {"MoveBy", [] { return MoveBy::create(0.5f, Vec2(30.0f, -20.0f)); }},
        {"ScaleBy", [] { return ScaleBy::create(0.5f, 2.0f, 4.0f); }},
        {"RotateBy", [] { return RotateBy::create(0.5f, 15.0f); }},
        {"TintBy", [] { return TintBy::create(0.5f, -100, -50, 20); }},
        {"JumpBy", [] { return JumpBy::create(0.5f, Vec2(40.0f, 8.0f), 30.0f, 2); }},
        {"BezierBy",
         [] {
             return BezierBy::create(0.5f, {{0, 50}, {50, 50}, {80, 10}});
         }},
        {"DelayTime", [] { return DelayTime::create(0.5f); }},
    };
    NodeState start;
    start.position = {10.0f, 20.0f};
    start.scaleX = 0.5f;
    start.scaleY = 0.25f;
    start.rotation = 5.0f;
    // The channels have room: -100, -50 and 20 lead to 100, 100 and 120. A channel stopped at 0 or
    // 255 would lose part of its change, and the reverse would not lead back to the start.
    start.color = {200, 150, 100};
    for (const auto& [name, make] : cases) {
        Node* node = addNode();
        applyState(node, start);
        FiniteTimeAction* forward = make();
        node->runAction(Sequence::create({forward, forward->reverse()}));
        runFor(0.5);
        const NodeState halfway = stateOf(node);
        frames(30);
        expectNear(stateOf(node), start, name + " reversed");
        // Without this check an action that did nothing would pass. The sum is enough because each
        // remaining case changes one of its terms: x by 30, 40 or 80, scaleX from 0.5 to 1,
        // rotation by 15, red by -100.
        if (name != "DelayTime") {
            EXPECT_NE(halfway.position.x + halfway.scaleX + halfway.rotation + halfway.color.r,
                      start.position.x + start.scaleX + start.rotation + start.color.r)
                << name << " did not change the node";
        }
    }
}

TEST_F(ActionsTest, FadeInAndFadeOutReverseIntoEachOther) {
    Node* node = addNode();
    node->setOpacity(0);
    FiniteTimeAction* fadeIn = FadeIn::create(0.5f);
    node->runAction(Sequence::create({fadeIn, fadeIn->reverse()}));
    runFor(0.5);
    EXPECT_EQ(node->getOpacity(), 255);
    frames(30);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionsTest, ToActionsAndRemovalsHaveNoReverse) {
    const std::vector<std::pair<std::string, std::function<FiniteTimeAction*()>>> cases = {
        {"MoveTo", [] { return MoveTo::create(1.0f, Vec2(1.0f, 1.0f)); }},
        {"ScaleTo", [] { return ScaleTo::create(1.0f, 2.0f); }},
        {"RotateTo", [] { return RotateTo::create(1.0f, 90.0f); }},
        {"FadeTo", [] { return FadeTo::create(1.0f, 10); }},
        {"TintTo", [] { return TintTo::create(1.0f, 1, 2, 3); }},
        {"JumpTo", [] { return JumpTo::create(1.0f, Vec2(1.0f, 1.0f), 5.0f, 1); }},
        {"BezierTo", [] { return BezierTo::create(1.0f, {}); }},
        {"Place",
         [] {
             return Place::create({1.0f, 1.0f});
         }},
        {"RemoveSelf", [] { return RemoveSelf::create(); }},
        {"ScaleBy 0", [] { return ScaleBy::create(1.0f, 0.0f); }},
        {"Sequence with a MoveTo",
         [] {
             return Sequence::create({MoveBy::create(1.0f, {1.0f, 1.0f}), MoveTo::create(1.0f, {})});
         }},
    };
    for (const auto& [name, make] : cases) {
        // A new capture per case, so that a message from an earlier row cannot satisfy the check.
        // ScaleBy 0 has no reverse because no factor brings a scale of 0 back, and a sequence has
        // none as soon as one of its steps has none.
        LogCapture log;
        EXPECT_EQ(make()->reverse(), nullptr) << name;
        EXPECT_TRUE(log.contains("no reverse")) << name;
    }
}

TEST_F(ActionsTest, ACloneStartsAfreshWithTheSameSettings) {
    Node* first = addNode();
    MoveBy* move = MoveBy::create(0.5f, {100.0f, 0.0f});
    first->runAction(move);
    runFor(0.25);
    Node* second = addNode({5.0f, 5.0f});
    // The move is halfway and the manager still holds it, so the pointer can be used. The clone
    // takes its settings but not its progress: it starts from (5, 5) and runs its full 0.5 s,
    // while the original finishes on the way.
    second->runAction(move->clone());
    runFor(0.5);
    EXPECT_EQ(first->getPositionX(), 100.0f);
    EXPECT_EQ(second->getPosition(), Vec2(105.0f, 5.0f));
}

} // namespace
} // namespace engine
