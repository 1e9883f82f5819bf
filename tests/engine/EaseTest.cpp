/*
 * Checks the easing actions through one shared table: easeCases() pairs a factory for each curve
 * with a point on it, and the tests loop over the table to check raw curve values, the position of
 * a node moved by the eased action, and clones. Compile-time assertions pin down which curves take
 * a parameter. Separate tests cover reversing, a null inner action and stopping. Eases are built
 * afresh around a new MoveBy or MoveTo each time, so no test sees an action that another one has
 * already run.
 */
#include "ActionTestFixture.h"

#include "engine/2d/actions/EaseBackIn.h"
#include "engine/2d/actions/EaseBackInOut.h"
#include "engine/2d/actions/EaseBackOut.h"
#include "engine/2d/actions/EaseBounceIn.h"
#include "engine/2d/actions/EaseBounceInOut.h"
#include "engine/2d/actions/EaseBounceOut.h"
#include "engine/2d/actions/EaseElasticIn.h"
#include "engine/2d/actions/EaseElasticInOut.h"
#include "engine/2d/actions/EaseElasticOut.h"
#include "engine/2d/actions/EaseIn.h"
#include "engine/2d/actions/EaseInOut.h"
#include "engine/2d/actions/EaseOut.h"
#include "engine/2d/actions/EaseSineIn.h"
#include "engine/2d/actions/EaseSineInOut.h"
#include "engine/2d/actions/EaseSineOut.h"
#include "engine/2d/actions/MoveBy.h"
#include "engine/2d/actions/MoveTo.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/base/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

using MakeEase = std::function<ActionEase*(ActionInterval* inner)>;

// One row of the table. The name appears in failure messages, since the loops would otherwise not
// show which curve broke.
struct EaseCase {
    std::string name;
    // A factory rather than a finished ease, because several tests walk the same table and each
    // needs its own unused action around an inner action of its choice.
    MakeEase make;
    // A point of the curve, worked out by hand from its formula.
    float t;
    // May lie outside 0 to 1: the back and elastic curves overshoot, so EaseBackIn at 0.5 gives
    // about -0.088 and EaseBackOut about 1.088.
    float eased;
};

const std::vector<EaseCase>& easeCases() {
    static const std::vector<EaseCase> cases = {
        {"EaseIn 2", [](ActionInterval* a) { return EaseIn::create(a, 2.0f); }, 0.5f, 0.25f},
        {"EaseOut 2", [](ActionInterval* a) { return EaseOut::create(a, 2.0f); }, 0.5f, 0.70710678f},
        {"EaseInOut 2", [](ActionInterval* a) { return EaseInOut::create(a, 2.0f); }, 0.25f, 0.125f},
        {"EaseInOut 3 second half", [](ActionInterval* a) { return EaseInOut::create(a, 3.0f); }, 0.75f,
         0.9375f},
        {"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, 0.5f, 0.29289322f},
        {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, 0.5f, 0.70710678f},
        {"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }, 0.25f, 0.14644661f},
        {"EaseBackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, 0.5f, -0.0876975f},
        {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, 0.5f, 1.0876975f},
        {"EaseBackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); }, 0.25f, -0.0996818f},
        {"EaseElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a); }, 0.5f, -0.015625f},
        {"EaseElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a); }, 0.5f, 1.015625f},
        {"EaseElasticOut period 0.6", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.6f); }, 0.5f,
         0.984375f},
        {"EaseElasticInOut", [](ActionInterval* a) { return EaseElasticInOut::create(a); }, 0.25f,
         -0.0078125f},
        {"EaseBounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); }, 0.5f, 0.234375f},
        {"EaseBounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }, 0.5f, 0.765625f},
        {"EaseBounceInOut", [](ActionInterval* a) { return EaseBounceInOut::create(a); }, 0.25f, 0.1171875f},
    };
    return cases;
}

class EaseTest : public test::ActionTestFixture {};

// What each curve is made with: a rate always, a period optionally, nothing else otherwise.
template <class E> constexpr bool kMadeWithParameter = requires(ActionInterval* a) {
    E::create(a, 1.0f);
};
// The requires expression turns a call that does not compile into false, so a missing overload can
// be asserted instead of breaking the build.
template <class E> constexpr bool kMadeWithout = requires(ActionInterval* a) {
    E::create(a);
};
static_assert(kMadeWithParameter<EaseInOut> && !kMadeWithout<EaseInOut>);
static_assert(kMadeWithParameter<EaseElasticIn> && kMadeWithout<EaseElasticIn>);
static_assert(!kMadeWithParameter<EaseBounceOut> && kMadeWithout<EaseBounceOut>);

TEST_F(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndPassesItsKnownPoint) {
    for (const EaseCase& c : easeCases()) {
        ActionEase* ease = c.make(MoveBy::create(1.0f, {1.0f, 0.0f}));
        ASSERT_NE(ease, nullptr) << c.name;
        // Both ends are compared exactly, not within a tolerance: a curve that ended at 0.99999
        // would leave an eased move short of its target.
        EXPECT_EQ(ease->ease(0.0f), 0.0f) << c.name;
        EXPECT_EQ(ease->ease(1.0f), 1.0f) << c.name;
        EXPECT_NEAR(ease->ease(c.t), c.eased, 1e-5f) << c.name;
    }
}

TEST_F(EaseTest, EasedMovesPassTheEasedPointAndEndExactly) {
    for (const EaseCase& c : easeCases()) {
        Node* node = addNode({0.1f, 0.0f});
        node->runAction(c.make(MoveTo::create(1.0f, {100.7f, 0.0f})));
        runFor(c.t);
        // The move covers 100.7 - 0.1 = 100.6 points, scaled by the eased time. EaseIn with rate 2
        // halfway gives 0.1 + 100.6 * 0.25 = 25.25; EaseBackIn is left of its start by then.
        EXPECT_NEAR(node->getPositionX(), 0.1f + 100.6f * c.eased, 0.01f) << c.name;
        // Runs only the frames left of the one second, so that the total matches the action's
        // duration whatever c.t is.
        frames(framesFor(1.0) - framesFor(c.t));
        // Exact on purpose: in float, start + (end - start) need not round back to end, and these
        // two coordinates are not representable exactly.
        EXPECT_EQ(node->getPositionX(), 100.7f) << c.name;
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << c.name;
    }
}

TEST_F(EaseTest, ClonesKeepTheCurveAndItsParameters) {
    for (const EaseCase& c : easeCases()) {
        ActionEase* ease = c.make(MoveBy::create(2.0f, {1.0f, 0.0f}));
        ActionEase* copy = ease->clone();
        EXPECT_EQ(copy->getDuration(), 2.0f) << c.name;
        EXPECT_EQ(typeid(*copy), typeid(*ease)) << c.name;
        // The copy must own a separate inner action, because an inner action carries the target it
        // is running on.
        EXPECT_NE(copy->getInnerAction(), ease->getInnerAction()) << c.name;
        // Equal values at the known point show that the rate or period was copied too, not just
        // the type.
        EXPECT_EQ(copy->ease(c.t), ease->ease(c.t)) << c.name;
    }
}

// Each pair holds a curve and the curve its reverse must equal, with the same rate or period.
// EaseInOut is its own counterpart.
TEST_F(EaseTest, ReversingSwapsInAndOutAndRunsTheInnerActionBack) {
    const std::vector<std::pair<MakeEase, MakeEase>> pairs = {
        {[](ActionInterval* a) { return EaseIn::create(a, 3.0f); },
         [](ActionInterval* a) { return EaseOut::create(a, 3.0f); }},
        {[](ActionInterval* a) { return EaseInOut::create(a, 3.0f); },
         [](ActionInterval* a) { return EaseInOut::create(a, 3.0f); }},
        {[](ActionInterval* a) { return EaseSineIn::create(a); },
         [](ActionInterval* a) { return EaseSineOut::create(a); }},
        {[](ActionInterval* a) { return EaseBackOut::create(a); },
         [](ActionInterval* a) { return EaseBackIn::create(a); }},
        {[](ActionInterval* a) { return EaseElasticIn::create(a, 0.45f); },
         [](ActionInterval* a) { return EaseElasticOut::create(a, 0.45f); }},
        {[](ActionInterval* a) { return EaseBounceOut::create(a); },
         [](ActionInterval* a) { return EaseBounceIn::create(a); }},
    };
    for (const auto& [make, makeReverse] : pairs) {
        ActionEase* forward = make(MoveBy::create(0.5f, {100.0f, 0.0f}));
        ActionEase* reversed = forward->reverse();
        ActionEase* expected = makeReverse(MoveBy::create(0.5f, {100.0f, 0.0f}));
        ASSERT_NE(reversed, nullptr);
        EXPECT_EQ(typeid(*reversed), typeid(*expected));
        EXPECT_EQ(reversed->ease(0.3f), expected->ease(0.3f)) << typeid(*expected).name();

        Node* node = addNode({10.0f, 0.0f});
        // Runs the ease and its reverse back to back on one node: 10 to 110 in the first half
        // second, then back to 10 in the second. This shows that the inner move was reversed along
        // with the curve.
        node->runAction(Sequence::create({forward, reversed}));
        runFor(0.5);
        EXPECT_EQ(node->getPositionX(), 110.0f);
        frames(30);
        EXPECT_EQ(node->getPositionX(), 10.0f);
    }
}

TEST_F(EaseTest, AnEaseNeedsAnInnerAction) {
    LogCapture log;
    EXPECT_EQ(EaseSineOut::create(nullptr), nullptr);
    EXPECT_EQ(EaseElasticOut::create(nullptr), nullptr);
    EXPECT_EQ(log.count("null action"), 2);
    // An inner action without a reverse gives an ease without one.
    EXPECT_EQ(EaseSineIn::create(MoveTo::create(1.0f, {}))->reverse(), nullptr);
}

TEST_F(EaseTest, StoppingAnEaseStopsItsInnerAction) {
    Node* node = addNode();
    EaseSineOut* ease = EaseSineOut::create(MoveBy::create(1.0f, {100.0f, 0.0f}));
    // Held here because stopping may release the ease and, with it, the last other reference to
    // the inner action that is inspected afterwards.
    RefPtr<ActionInterval> inner(ease->getInnerAction());
    node->runAction(ease);
    frames(10);
    node->stopAllActions();
    EXPECT_EQ(inner->getTarget(), nullptr);
}

} // namespace
} // namespace engine
