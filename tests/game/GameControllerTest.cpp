/*
 * Follows a scene change from the request through the exit animation and the loading scene to the
 * target scene, with registered factories counting how often each scene is built. A request locks
 * the screen and either starts loading at once or hands a continuation to whoever plays the exit.
 * Until the target is on stage, further requests are ignored. Other tests cover which changes ask
 * for an interstitial, what happens when a factory gives no scene, and how the first scene and the
 * question dialog work.
 */
#include "GameCoreFixture.h"

#include "Classes/GameController.h"
#include "Classes/LoadingLayer.h"
#include "Classes/LoadingScene.h"
#include "Classes/SceneController.h"
#include "Classes/TransitionWithDelegate.h"
#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "Classes/components/PopDialog.h"
#include "Classes/components/UILayer.h"
#include "engine/2d/TransitionScene.h"
#include "engine/base/LogCapture.h"

#include <gtest/gtest.h>

using namespace engine;
using gametest::GameCoreFixture;
using Type = GameController::SceneType;

namespace {

class GameControllerTest : public GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        registerAllScenes();
    }
    GameController* controller() { return GameController::getInstance(); }
    int interstitialShows() { return static_cast<int>(java->callsTo("InterstitialAdsJni", "show").size()); }
    bool running(const std::string& name) { return runningName() == name; }
    // The lock is a tagged child of the running scene, so this answers for whichever scene is on
    // stage at the moment, and false when there is none.
    bool screenLocked() {
        Scene* scene = director->getRunningScene();
        return scene && scene->getChildByTag(NodeHelper::kScreenLockTag) != nullptr;
    }
};

// --- Interstitials at a scene change -----------------------------------------------------------

struct InterstitialCase {
    Type from;
    Type to;
    // The table varies this value to show that it does not decide: home to map with
    // kAdsInterstitial brings no ad, while map to map with kAdsBanner brings one.
    ADS_TYPE ads;
    bool interstitial;
};

// GoogleTest finds this by its name and argument types and uses it to describe a failing row in
// words.
void PrintTo(const InterstitialCase& c, std::ostream* os) {
    *os << c.from << " to " << c.to << " with ads " << c.ads;
}

class InterstitialTableTest : public GameControllerTest,
                              public ::testing::WithParamInterface<InterstitialCase> {};

// The expected rule has two parts: the target is the map, and the scene left is neither home nor
// reception. The map entered from itself counts as well.
TEST_P(InterstitialTableTest, OnlyTheMapEnteredFromAPlaySceneAsksForOne) {
    const InterstitialCase& c = GetParam();
    startIn(c.from);
    controller()->enterScene(c.to, c.ads);
    // The loading layer is on stage and its request has run.
    seconds(1.0);
    // The recorded Java call and the layer's own flag, checked below, must agree.
    EXPECT_EQ(interstitialShows(), c.interstitial ? 1 : 0);
    ASSERT_NE(LoadingLayerBase::_adInstance.get(), nullptr);
    EXPECT_EQ(LoadingLayerBase::_adInstance->isAdRequested(), c.interstitial);

    // Without an answer from the ad the change still ends, on the target scene.
    const std::string target = controller()->getSceneControllers()[c.to].name;
    // The fake sends no ad event here, so the loading layer has to finish without one, even where
    // an interstitial was requested.
    EXPECT_TRUE(framesUntil([&] { return running(target); }, 8.0));
    EXPECT_EQ(controller()->getPreviousSceneType(), c.from);
    EXPECT_EQ(controller()->getCurrentSceneType(), c.to);
}

// The map is entered from eleven scenes here, and the last three rows have other targets, where no
// ad may be asked for.
INSTANTIATE_TEST_SUITE_P(
    FromEveryScene, InterstitialTableTest,
    ::testing::Values(InterstitialCase{Type::kHomeScene, Type::kMapScene, kAdsInterstitial, false},
                      InterstitialCase{Type::kReceptionScene, Type::kMapScene, kAdsRewarded, false},
                      InterstitialCase{Type::kReceptionScene, Type::kMapScene, kAdsInterstitial, false},
                      InterstitialCase{Type::kMapScene, Type::kMapScene, kAdsBanner, true},
                      InterstitialCase{Type::kBathScene, Type::kMapScene, kAdsRewarded, true},
                      InterstitialCase{Type::kSpaScene, Type::kMapScene, kAdsBanner, true},
                      InterstitialCase{Type::kMakeUpScene, Type::kMapScene, kAdsInterstitial, true},
                      InterstitialCase{Type::kDressUpScene, Type::kMapScene, kAdsRewarded, true},
                      InterstitialCase{Type::kPhotoScene, Type::kMapScene, kAdsBanner, true},
                      InterstitialCase{Type::kPhotoSecondScene, Type::kMapScene, kAdsInterstitial, true},
                      InterstitialCase{Type::kCakeScene, Type::kMapScene, kAdsRewarded, true},
                      InterstitialCase{Type::kTableScene, Type::kMapScene, kAdsBanner, true},
                      InterstitialCase{Type::kMapScene, Type::kBathScene, kAdsInterstitial, false},
                      InterstitialCase{Type::kBathScene, Type::kHomeScene, kAdsInterstitial, false},
                      InterstitialCase{Type::kHomeScene, Type::kReceptionScene, kAdsInterstitial, false}));

// --- The steps of a change ---------------------------------------------------------------------

TEST_F(GameControllerTest, WithoutExitAnimationTheLoadingStartsInTheSameCall) {
    startIn(Type::kBathScene);
    controller()->enterScene(Type::kSpaScene, kAdsBanner);

    // No frame has run since the request, so everything up to the frame step below happened inside
    // enterScene.
    EXPECT_TRUE(screenLocked());
    EXPECT_TRUE(SceneController::getInstance()->hasNextScene());
    EXPECT_TRUE(SceneController::getInstance()->isChecking());
    EXPECT_EQ(controller()->getPreviousSceneType(), Type::kBathScene);
    // Between two scenes the current type is kNone; the scene being left is only known as the
    // previous one.
    EXPECT_EQ(controller()->getCurrentSceneType(), Type::kNone);
    // The old scene stays on stage, locked, until the next frame.
    EXPECT_TRUE(running("kBathScene"));
    frames(1);
    auto* fade = dynamic_cast<TransitionScene*>(director->getRunningScene());
    ASSERT_NE(fade, nullptr);
    // The loading scene comes in through a transition of zero length. It is the transition that is
    // on stage for that moment, so the loading scene has to be looked for inside it.
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.0f);
    EXPECT_NE(dynamic_cast<LoadingScene*>(fade->getInScene()), nullptr);
    EXPECT_TRUE(framesUntil([&] { return dynamic_cast<LoadingScene*>(director->getRunningScene()); }, 1.0));
    // The target is not built before the loading scene is up.
    EXPECT_EQ(builds[Type::kSpaScene], 0);
}

TEST_F(GameControllerTest, TheExitAnimationDecidesWhenTheLoadingStarts) {
    startIn(Type::kBathScene);
    // The delegate only stores the continuation, so the test decides when the exit animation is
    // over.
    std::function<void()> goOn;
    int delegateCalls = 0;
    controller()->setExitAnimateDelegate([&](std::function<void()> continuation) {
        ++delegateCalls;
        goOn = std::move(continuation);
    });
    controller()->enterScene(Type::kSpaScene, kAdsBanner);
    EXPECT_EQ(delegateCalls, 1);
    EXPECT_TRUE(screenLocked());
    // The lock comes at once, but no next scene is set before the continuation runs.
    EXPECT_FALSE(SceneController::getInstance()->hasNextScene());
    // Until the continuation runs the scene type is unchanged.
    EXPECT_EQ(controller()->getCurrentSceneType(), Type::kBathScene);
    // Time alone must not start the loading.
    seconds(1.0);
    EXPECT_TRUE(running("kBathScene"));

    goOn();
    EXPECT_EQ(controller()->getCurrentSceneType(), Type::kNone);
    // The continuation also forgets the delegate and the button bar, which belong to the scene
    // being left.
    EXPECT_FALSE(controller()->hasExitAnimateDelegate());
    EXPECT_EQ(controller()->getCurrentUILayer(), nullptr);
    goOn(); // a second call starts nothing more
    EXPECT_TRUE(framesUntil([&] { return running("kSpaScene"); }, 5.0));
    // Built once, although the continuation was called twice.
    EXPECT_EQ(builds[Type::kSpaScene], 1);
}

TEST_F(GameControllerTest, TheButtonBarPlaysItsExitBeforeTheLoading) {
    startIn(Type::kBathScene);
    UILayer* bar = UILayer::create(false);
    ASSERT_NE(bar, nullptr);
    // The bar needs a place in the running scene for its exit actions to advance with the frames.
    director->getRunningScene()->getChildren().front()->addChild(bar);
    controller()->setCurrentUILayer(bar);
    const double start = now();
    controller()->enterScene(Type::kSpaScene, kAdsBanner);
    // With a bar set and no delegate, the bar's exit takes the delegate's place and delays the
    // loading.
    EXPECT_FALSE(SceneController::getInstance()->hasNextScene());
    EXPECT_TRUE(framesUntil([] { return SceneController::getInstance()->hasNextScene(); }, 2.0));
    // Shows that the animation really ran: the loading starts more than 0.3 s after the request,
    // not at the next frame.
    EXPECT_GT(now() - start, 0.3);
    EXPECT_EQ(controller()->getCurrentUILayer(), nullptr);
    EXPECT_TRUE(framesUntil([&] { return running("kSpaScene"); }, 5.0));
}

TEST_F(GameControllerTest, AnEmptyExitDelegateCountsAsNone) {
    startIn(Type::kMapScene);
    controller()->setExitAnimateDelegate(nullptr);
    controller()->enterScene(Type::kBathScene, kAdsBanner);
    // An empty function must not be taken for an exit animation, since no one would then call the
    // continuation. The loading starts in the same call instead.
    EXPECT_TRUE(SceneController::getInstance()->hasNextScene());
}

TEST_F(GameControllerTest, ASecondRequestDuringAChangeIsIgnored) {
    startIn(Type::kBathScene);
    std::function<void()> goOn;
    int delegateCalls = 0;
    controller()->setExitAnimateDelegate([&](std::function<void()> continuation) {
        ++delegateCalls;
        goOn = std::move(continuation);
    });
    LogCapture log;
    controller()->enterScene(Type::kSpaScene, kAdsBanner);
    // The back key is not stopped by the screen lock: a second request while the exit plays...
    controller()->enterScene(Type::kMapScene, kAdsBanner);
    // The refused request does not reach the delegate, so the first continuation stays the only
    // one.
    EXPECT_EQ(delegateCalls, 1);
    goOn();
    seconds(1.0);
    // ...and another one while the loading screen is up.
    controller()->enterScene(Type::kMakeUpScene, kAdsBanner);
    // One line for each refused request: the one during the exit and the one during the loading.
    EXPECT_EQ(log.count("ignored"), 2);

    EXPECT_TRUE(framesUntil([&] { return running("kSpaScene"); }, 5.0));
    EXPECT_EQ(builds[Type::kMapScene], 0);
    EXPECT_EQ(builds[Type::kMakeUpScene], 0);
    // A refused request must not overwrite where the player came from.
    EXPECT_EQ(controller()->getPreviousSceneType(), Type::kBathScene);

    // Once the new scene is there, changes are taken again.
    controller()->enterScene(Type::kMakeUpScene, kAdsBanner);
    EXPECT_TRUE(framesUntil([&] { return running("kMakeUpScene"); }, 5.0));
}

TEST_F(GameControllerTest, NoneIsIgnored) {
    startIn(Type::kBathScene);
    controller()->enterScene(Type::kNone, kAdsBanner);
    // kNone is refused before anything is touched: no change begins, the screen stays unlocked and
    // no next scene is set.
    EXPECT_FALSE(controller()->isChangingScene());
    EXPECT_FALSE(screenLocked());
    EXPECT_FALSE(SceneController::getInstance()->hasNextScene());
}

// --- Scenes that cannot be built ---------------------------------------------------------------

TEST_F(GameControllerTest, ASceneThatCannotBeBuiltEndsOnTheSceneThePlayerCameFrom) {
    // The factory is there but gives null, so the failure appears only when the loading scene
    // tries to build the target.
    controller()->setSceneFactory(Type::kBathScene, [] { return nullptr; });
    startIn(Type::kMapScene);
    LogCapture log;
    controller()->enterScene(Type::kBathScene, kAdsBanner);
    // The first build came from startIn; the second is the way back, since the old map scene was
    // replaced and has to be built anew.
    EXPECT_TRUE(framesUntil([&] { return builds[Type::kMapScene] == 2; }, 5.0));
    EXPECT_TRUE(log.contains("kBathScene could not be built; back to kMapScene"));
    EXPECT_TRUE(framesUntil([&] { return running("kMapScene"); }, 2.0));
    // The failed change has to end properly, or every later request would be ignored.
    EXPECT_FALSE(controller()->isChangingScene());
    EXPECT_EQ(controller()->getCurrentSceneType(), Type::kMapScene);

    // The player can go on from there.
    registerScene(Type::kSpaScene, "kSpaScene");
    controller()->enterScene(Type::kSpaScene, kAdsBanner);
    EXPECT_TRUE(framesUntil([&] { return running("kSpaScene"); }, 5.0));
}

TEST_F(GameControllerTest, WithNoSceneAtAllTheLoadingSceneStaysAndIsNotPopped) {
    startIn(Type::kMapScene);
    // Taken away only after startIn, which needs the map itself. Now neither the target nor the
    // way back can be built.
    controller()->setSceneFactory(Type::kMapScene, [] { return nullptr; });
    controller()->setSceneFactory(Type::kBathScene, [] { return nullptr; });
    LogCapture log;
    controller()->enterScene(Type::kBathScene, kAdsBanner);
    // Long enough for the loading to give up on both scenes.
    seconds(8.0);
    EXPECT_NE(dynamic_cast<LoadingScene*>(director->getRunningScene()), nullptr);
    // The loading scene is the only one on the stack, so popping it would leave the director with
    // nothing to run.
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    EXPECT_TRUE(log.contains("no scene to go to"));
    EXPECT_FALSE(log.contains("Popping the last scene"));
    // The controller stops looking for a next scene instead of trying again at every frame.
    EXPECT_FALSE(SceneController::getInstance()->isChecking());
}

TEST_F(GameControllerTest, GetSceneByIdGivesNullForMissingFactoriesAndBadTypes) {
    // Two different failures follow, each with its own log line: an empty factory, and a factory
    // that runs but gives null.
    controller()->setSceneFactory(Type::kSpaScene, nullptr);
    controller()->setSceneFactory(Type::kCakeScene, [] { return nullptr; });
    LogCapture log;
    EXPECT_EQ(controller()->getSceneById(Type::kSpaScene), nullptr);
    EXPECT_TRUE(log.contains("no factory for kSpaScene"));
    EXPECT_EQ(controller()->getSceneById(Type::kCakeScene), nullptr);
    EXPECT_TRUE(log.contains("kCakeScene gave no scene"));
    // The types without a scene: kNone, one below the range, and 12, which is one past the twelve
    // names listed in the table test.
    EXPECT_EQ(controller()->getSceneById(Type::kNone), nullptr);
    EXPECT_EQ(controller()->getSceneById(-1), nullptr);
    EXPECT_EQ(controller()->getSceneById(12), nullptr);
    EXPECT_NE(controller()->getSceneById(Type::kTableScene), nullptr);
}

TEST_F(GameControllerTest, TheTableNamesEveryTypeAfterItsEnumerator) {
    // Indexed by type, so the order has to match the enumerators; kNone has an entry of its own at
    // the end.
    const char* names[] = {"kHomeScene",        "kReceptionScene", "kMapScene",     "kBathScene",
                           "kSpaScene",         "kMakeUpScene",    "kDressUpScene", "kPhotoScene",
                           "kPhotoSecondScene", "kCakeScene",      "kTableScene",   "kNone"};
    for (int type = 0; type < GameController::kSceneTypeCount; ++type) {
        EXPECT_EQ(controller()->getSceneControllers()[type].name, names[type]);
    }
}

// --- First scene, dialogs ----------------------------------------------------------------------

TEST_F(GameControllerTest, TheFirstSceneComesWithoutLoadingAndLeavesAnAdLayer) {
    // The scene is only built and returned; the caller has to run it.
    Scene* first = controller()->enterFirstScene(Type::kHomeScene);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(LoadingLayerBase::_adInstance.get(), nullptr);
    // The ad layer has to exist before the first real change, even though no loading scene was
    // ever on stage.
    EXPECT_NE(dynamic_cast<LoadingLayer*>(LoadingLayerBase::_adInstance.get()), nullptr);
    director->runWithScene(first);
    frames(2);
    EXPECT_TRUE(running("kHomeScene"));
    EXPECT_FALSE(SceneController::getInstance()->isChecking());
    // The loading scene built for the layer is gone; the layer lives on without a parent.
    EXPECT_EQ(LoadingLayerBase::_adInstance->getParent(), nullptr);
    EXPECT_TRUE(effectsPlayed().empty());
}

TEST_F(GameControllerTest, TheReceptionAnswersYesAtOnce) {
    startIn(Type::kReceptionScene);
    std::vector<bool> answers;
    controller()->showDialog("Are you sure?", [&](bool yes) { answers.push_back(yes); });
    // No frame runs in between, so the answer came from inside showDialog.
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(GameControllerTest, ElsewhereTheQuestionOpensADialogOverTheScenesFirstChild) {
    // The dialog is built from a layout file, so a minimal one with an empty root of the design
    // size is enough.
    writeFile(PopDialog::kLayoutFile,
              R"({ "version": 1, "root": { "kind": "Layout", "name": "root", "size": [640, 960] } })");
    startIn(Type::kMapScene);
    bool called = false;
    controller()->showDialog("Are you sure to leave the party?", [&](bool) { called = true; });
    ASSERT_NE(PopDialog::getCurrent(), nullptr);
    // The dialog hangs below the scene's first child and not the scene itself, above that child's
    // other content by its z-order.
    EXPECT_EQ(PopDialog::getCurrent()->getParent(), director->getRunningScene()->getChildren().front());
    EXPECT_EQ(PopDialog::getCurrent()->getLocalZOrder(), PopDialog::kDialogZOrder);
    // Opening the dialog is not an answer; the callback waits for the player.
    EXPECT_FALSE(called);
}

TEST_F(GameControllerTest, NoDialogWithoutARunningScene) {
    // The reception would answer yes at once, so a callback that stays silent here shows that the
    // missing scene decides first.
    controller()->setCurrentSceneType(Type::kReceptionScene);
    bool called = false;
    controller()->showDialog("Are you sure?", [&](bool) { called = true; });
    EXPECT_FALSE(called);
}

} // namespace
