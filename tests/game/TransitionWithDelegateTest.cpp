/*
 * Checks a scene transition whose end is decided by a delegate: first with a delegate that only
 * records, then with GameController's curtain, and last by reading pixels from the screen. The
 * delegate gets a begin call while the transition is being created and an end call, with a finish
 * function, once it is on stage. The incoming scene takes over only after that function has run.
 * The scenes from makeScene write their enter, entered and exit steps to the journal, from which
 * the tests read the order.
 */
#include "GameCoreFixture.h"

#include "Classes/GameController.h"
#include "Classes/TransitionWithDelegate.h"
#include "engine/2d/DirectorRendering.h"
#include "engine/2d/LayerColor.h"
#include "engine/armature/Armature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace engine;
using gametest::GameCoreFixture;

namespace {

// The scene passed in is the transition itself, not the incoming scene. done is empty in the begin
// phase and callable in the end phase. The pointer is raw, so a record does not keep the
// transition alive.
struct DelegateCall {
    Scene* scene;
    TransitionWithDelegate::TransitionType phase;
    std::function<void()> done;
};

class TransitionWithDelegateTest : public GameCoreFixture {
protected:
    // A delegate that only records its calls.
    TransitionWithDelegate::Delegate recorder() {
        // done is stored and not called, so a transition made with this delegate stays on stage
        // until a test calls the kept function.
        return
            [this](Scene* scene, TransitionWithDelegate::TransitionType phase, std::function<void()> done) {
                calls.push_back({scene, phase, std::move(done)});
            };
    }
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
    }
    std::vector<DelegateCall> calls;
};

TEST_F(TransitionWithDelegateTest, WithoutADelegateItFinishesOneActionStepAfterEntering) {
    director->runWithScene(makeScene("out"));
    frames(1);
    Scene* in = makeScene("in");
    TransitionWithDelegate* transition = TransitionWithDelegate::create(in, nullptr);
    ASSERT_NE(transition, nullptr);
    director->replaceScene(transition);

    // The replacement takes effect in this frame. The incoming scene enters together with the
    // transition, but "in entered" has to wait until the transition is over.
    frames(1);
    EXPECT_EQ(director->getRunningScene(), transition);
    EXPECT_EQ(count("in enter"), 1);
    EXPECT_EQ(count("in entered"), 0);
    frames(1);
    EXPECT_EQ(director->getRunningScene(), in);
    // The incoming scene entered once, at the transition's entry, and finished entering after it.
    EXPECT_EQ(count("in enter"), 1);
    EXPECT_EQ(count("in entered"), 1);
    EXPECT_EQ(count("out exit"), 1);
}

TEST_F(TransitionWithDelegateTest, TheDelegateIsToldTwiceAndDecidesTheEnd) {
    director->runWithScene(makeScene("out"));
    frames(1);
    Scene* in = makeScene("in");
    // The reference lets the test look at the transition after it has left the stage and then give
    // it up at a chosen moment.
    RefPtr<TransitionWithDelegate> transition = TransitionWithDelegate::create(in, recorder());
    ASSERT_TRUE(transition);
    // The begin call and the snapshot both come from create, before the director knows of the
    // transition.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].scene, transition.get());
    EXPECT_EQ(calls[0].phase, TransitionWithDelegate::kTransitionBegin);
    EXPECT_FALSE(calls[0].done);
    EXPECT_NE(transition->getChildByTag(TransitionWithDelegate::kSnapshotTag), nullptr);

    director->replaceScene(transition.get());
    frames(1);
    // Entering the stage makes no call of its own. The end call comes a frame later, at the point
    // where a transition without a delegate would finish.
    EXPECT_EQ(calls.size(), 1u);
    frames(1);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].scene, transition.get());
    EXPECT_EQ(calls[1].phase, TransitionWithDelegate::kTransitionEnd);
    ASSERT_TRUE(calls[1].done);

    // It stays until the delegate ends it.
    seconds(2.0);
    EXPECT_EQ(director->getRunningScene(), transition.get());
    EXPECT_EQ(count("in entered"), 0);
    calls[1].done();
    frames(1);
    EXPECT_EQ(director->getRunningScene(), in);
    EXPECT_EQ(count("in entered"), 1);
    // Leaving the stage took the snapshot away.
    EXPECT_EQ(transition->getChildByTag(TransitionWithDelegate::kSnapshotTag), nullptr);

    // A finish function kept past the transition's end does nothing.
    std::function<void()> late = calls[1].done;
    transition = nullptr;
    frames(1);
    late();
    frames(1);
    EXPECT_EQ(director->getRunningScene(), in);
    EXPECT_EQ(count("in entered"), 1);
}

TEST_F(TransitionWithDelegateTest, NeedsAnIncomingScene) {
    EXPECT_EQ(TransitionWithDelegate::create(nullptr, recorder()), nullptr);
    // create gives up before telling the delegate, so no begin call is left without its end.
    EXPECT_TRUE(calls.empty());
}

TEST_F(TransitionWithDelegateTest, TheCurtainEndsOnlyWhenOutCompletes) {
    director->runWithScene(makeScene("out"));
    frames(1);
    Scene* in = makeScene("in");
    GameController* controller = GameController::getInstance();
    TransitionWithDelegate* transition = TransitionWithDelegate::create(
        in,
        [controller](Scene* scene, TransitionWithDelegate::TransitionType phase, std::function<void()> done) {
            controller->transitionCallback(scene, phase, std::move(done));
        });
    ASSERT_NE(transition, nullptr);
    // The controller hangs the curtain on the transition during the begin call, so it can be found
    // as soon as create returns.
    auto* curtain = dynamic_cast<Armature*>(transition->getChildByTag(GameController::kCurtainTag));
    ASSERT_NE(curtain, nullptr);
    EXPECT_EQ(curtain->getLocalZOrder(), 65534);
    EXPECT_EQ(curtain->getPosition(), Vec2(320, 480));
    EXPECT_EQ(curtain->getAnimation()->getCurrentMovementID(), "closed");
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{GameController::kCurtainCloseSound});

    director->replaceScene(transition);
    frames(2);
    EXPECT_EQ(curtain->getAnimation()->getCurrentMovementID(), "out");
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{GameController::kCurtainCloseSound,
                                                         GameController::kCurtainOpenSound}));
    // Another movement completing does not end it.
    curtain->getAnimation()->play("closed");
    // A second of "closed" goes by without effect, since the end is tied to the name of the
    // movement that completes.
    seconds(1.0);
    EXPECT_EQ(director->getRunningScene(), transition);
    // "closed" replaced the first "out" before it could complete, so it has to be played again to
    // end the transition.
    curtain->getAnimation()->play("out");
    EXPECT_TRUE(framesUntil([&] { return director->getRunningScene() == in; }, 1.0));
    EXPECT_FALSE(ArmatureDataManager::getInstance()->isArmatureFileCached(GameController::kCurtainFile));
}

// --- What shows on screen ----------------------------------------------------------------------

constexpr Color4B kRed{255, 0, 0, 255};
// Red is the old scene, green the still of the new one, blue the new scene live and yellow the
// curtain, so one pixel tells what is on screen.
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kYellow{255, 255, 0, 255};

// A difference of up to 8 in a channel passes as drawing tolerance; the four test colours differ
// by 255 in at least one channel. Alpha is not compared.
bool near(const Color4B& a, const Color4B& b) {
    return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
}

std::string text(const Color4B& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class CurtainPixelsTest : public TransitionWithDelegateTest {
protected:
    void SetUp() override {
        TransitionWithDelegateTest::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no pixels are read without
        // rendering.
        ASSERT_TRUE(openRendering());
        writeCurtainFixture(true);
    }
};

TEST_F(CurtainPixelsTest, TheCurtainClosesOverAStillOfTheNewSceneAndOpensOnTheLiveOne) {
    Scene* out = makeScene("out");
    out->addChild(LayerColor::create(kRed), -1);
    director->runWithScene(out);
    frames(1);
    ASSERT_TRUE(near(pixel(10, 10), kRed));

    Scene* in = makeScene("in");
    // The layer is green when create takes the snapshot and turns blue before the transition is
    // shown. Green on screen therefore comes from the still, and blue from the live scene.
    LayerColor* background = LayerColor::create(kGreen);
    in->addChild(background, -1);
    GameController* controller = GameController::getInstance();
    TransitionWithDelegate* transition = TransitionWithDelegate::create(
        in, [this, controller](Scene* scene, TransitionWithDelegate::TransitionType phase,
                               std::function<void()> done) {
            // Written before the controller acts, so "begin" and "end" keep their true place among
            // the scenes' own entries.
            journal.push_back(phase == TransitionWithDelegate::kTransitionBegin ? "begin" : "end");
            controller->transitionCallback(scene, phase, std::move(done));
        });
    ASSERT_NE(transition, nullptr);
    // The snapshot holds the scene as it was built; what it does later is not shown.
    background->setColor(Color3B(0, 0, 255));
    director->replaceScene(transition);

    frames(1);
    ASSERT_EQ(director->getRunningScene(), transition);
    // The corner at (10, 10) lies outside the curtain and shows the still, while the point (320,
    // 480) is covered by the curtain.
    EXPECT_TRUE(near(pixel(10, 10), kGreen)) << text(pixel(10, 10));
    EXPECT_TRUE(near(pixel(320, 480), kYellow)) << text(pixel(320, 480));
    frames(1);
    EXPECT_TRUE(near(pixel(10, 10), kGreen)) << "neither scene is drawn: " << text(pixel(10, 10));
    EXPECT_TRUE(near(pixel(320, 480), kYellow));

    EXPECT_TRUE(framesUntil([&] { return director->getRunningScene() == in; }, 1.0));
    // The last frame drawn may still be the transition's, so one more is run before the new scene
    // is read.
    frames(1);
    EXPECT_TRUE(near(pixel(10, 10), kBlue)) << text(pixel(10, 10));
    EXPECT_TRUE(near(pixel(320, 480), kBlue)) << "the curtain went with the transition";
    EXPECT_EQ(journal, (std::vector<std::string>{"out enter", "out entered", "begin", "in enter", "end",
                                                 "out exit", "in entered"}));
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{GameController::kCurtainCloseSound,
                                                         GameController::kCurtainOpenSound}));
}

} // namespace
