/*
 * Tests the loading step between two scenes: the controller shows a loading scene, checks at
 * intervals whether time, ad, resources and transitions allow it, and then builds the next scene
 * or pops back to the one below. The timing suite goes through GameController::enterScene with a
 * table of ad events and compares the moment the target scene is built. The other tests use
 * SceneController, LoadingScene and the loading layers directly. Time is the fixture's clock,
 * moved on frame by frame, so the expected moments are exact. The controller and
 * LoadingLayerBase::_adInstance are shared state that these tests read and change.
 */
#include "GameCoreFixture.h"

#include "Classes/LoadingLayer.h"
#include "Classes/LoadingLayerBase.h"
#include "Classes/LoadingScene.h"
#include "Classes/SceneController.h"
#include "Classes/platform/android/AdsManager.h"
#include "engine/2d/TransitionFade.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/renderer/TextureCache.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using gametest::GameCoreFixture;
using Type = GameController::SceneType;

namespace {

// The loading screen's timing: when the next scene is built, in seconds after the change began.
struct TimingCase {
    // The name also becomes part of the test's name, where GoogleTest accepts letters, digits and
    // underscores but no spaces.
    const char* name;
    // Where in its second the wall clock stands when the change begins.
    double startInSecond;
    // The change into the map asks for an interstitial; the one into the spa does not.
    bool interstitial;
    // Interstitial events, at seconds after the start.
    std::vector<std::pair<double, std::string>> events;
    // -1: still loading after 12 s.
    double handover;
};

// GoogleTest finds this overload through the argument's type and prints the case by name; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadingTimingTest : public GameCoreFixture, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(LoadingTimingTest, HandsOverAtTheFirstCheckThatPasses) {
    const TimingCase& c = GetParam();
    registerAllScenes();
    startIn(Type::kBathScene);
    // The clock first moves up to the next whole second and then to the wanted place within it.
    // From 12.3 with 0.9 asked for, it advances by 0.7 plus 0.9 and stands at 13.9.
    clock().advance(std::ceil(now()) - now() + c.startInSecond);

    const Type target = c.interstitial ? Type::kMapScene : Type::kSpaScene;
    const double start = now();
    GameController::getInstance()->enterScene(target, kAdsInterstitial);
    std::size_t next = 0;
    // On every check the events that are due are fired before the build is looked for. The list
    // has to be in time order, because the loop stops at the first event that is not due yet. The
    // tiny allowance keeps rounding in the summed frame times from pushing an event one frame
    // later.
    const bool builtInTime = framesUntil(
        [&] {
            while (next < c.events.size() && now() - start >= c.events[next].first - 1e-9) {
                java->fireInterstitial(c.events[next++].second);
            }
            return builds[target] > 0;
        },
        12.0);

    // This is checked before the early return below, so the cases that never hand over are covered
    // too.
    EXPECT_EQ(java->callsTo("InterstitialAdsJni", "show").size(), c.interstitial ? 1u : 0u);
    if (c.handover < 0) {
        EXPECT_FALSE(builtInTime);
        // Not having built the target is not enough: the loading scene must still be the one
        // running, not merely have been left in some other way.
        EXPECT_NE(dynamic_cast<LoadingScene*>(director->getRunningScene()), nullptr);
        return;
    }
    ASSERT_TRUE(builtInTime);
    EXPECT_NEAR(buildTimes[target] - start, c.handover, 0.005);
    // The check stops once it has handed over.
    EXPECT_FALSE(SceneController::getInstance()->isChecking());
}

// The expected times fall on quarter seconds, since a condition counts from the first check after
// it comes true. Starting at 0.9, the clock has moved on two whole seconds after 1.1 s, and the
// check at 1.25 s sees it. With the ad that never opens the limit is five whole seconds, reached
// after 4.1 s and seen at 4.25 s. An ad closed at 7.0 s is noticed at 7.25 s, while one closed at
// 1.0 s still has to wait for the two-second minimum.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadingTimingTest,
    ::testing::Values(
        TimingCase{"NoAd", 0.0, false, {}, 2.0},
        // Whole seconds only: late in a second the minimum passes after 1.1 real seconds.
        TimingCase{"NoAdLateInTheSecond", 0.9, false, {}, 1.25},
        TimingCase{"NoAdEarlyInTheSecond", 0.1, false, {}, 2.0},
        TimingCase{"AdFailed", 0.0, true, {{0.5, "failed"}}, 2.0},
        TimingCase{"AdOpenedThenClosed", 0.0, true, {{1.0, "expanded"}, {7.0, "collapsed"}}, 7.25},
        TimingCase{"AdClosedBeforeTheMinimum", 0.0, true, {{0.3, "expanded"}, {1.0, "collapsed"}}, 2.0},
        TimingCase{"AdNeverOpens", 0.0, true, {}, 5.0},
        TimingCase{"AdNeverOpensLateInTheSecond", 0.9, true, {}, 4.25},
        // Once open, only the close ends the wait; the maximum does not.
        TimingCase{"AdOpenedNeverCloses", 0.0, true, {{1.0, "expanded"}}, -1.0},
        TimingCase{"ClicksChangeNothing", 0.0, true, {{1.0, "expanded"}, {2.0, "clicked"}}, -1.0}),
    [](const ::testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.name); });

class SceneControllerTest : public GameCoreFixture {
protected:
    SceneController* controller() { return SceneController::getInstance(); }
};

TEST_F(SceneControllerTest, ALateLoadOfTheAdIsShownWhileLoading) {
    registerAllScenes();
    startIn(Type::kBathScene);
    GameController::getInstance()->enterScene(Type::kMapScene, kAdsBanner);
    seconds(0.5);
    ASSERT_TRUE(controller()->isInloading());
    java->fireInterstitial("loaded");
    frames(1);
    // One request was made when the change began; the ad that finished loading half a second later
    // brings the second.
    EXPECT_EQ(java->callsTo("InterstitialAdsJni", "show").size(), 2u);
}

TEST_F(SceneControllerTest, HandOverWaitsWhileATransitionRuns) {
    Scene* base = makeScene("base");
    director->runWithScene(base);
    frames(1);
    int built = 0;
    double builtAt = 0.0;
    // The function builds the scene at hand-over and not before, so the time noted inside it is
    // the moment of the hand-over. The count shows that it runs once.
    controller()->setNextScene([&]() -> Scene* {
        ++built;
        builtAt = now();
        return makeScene("next");
    });
    LoadingScene* loading = controller()->getLoadingScene(LoadingLayerBase::create());
    const double start = now();
    // The fade into the loading scene takes 3 s; the check passes its flags at 2 s already.
    controller()->replaceScene(TransitionFade::create(3.0f, loading));
    // Marking the ad as closed takes it out of the wait, which leaves the running fade as the one
    // thing holding the hand-over back.
    controller()->setAdClose(true);
    EXPECT_TRUE(framesUntil([&] { return built > 0; }, 6.0));
    EXPECT_EQ(built, 1);
    // The fade ends at 3 s and the next check after it comes a quarter of a second later.
    EXPECT_NEAR(builtAt - start, 3.25, 0.005);
}

TEST_F(SceneControllerTest, WithoutANextSceneTheLoadingScenePopsItself) {
    director->runWithScene(makeScene("game"));
    frames(1);
    // No next scene is set here, so once loading is done the controller has nothing to build and
    // must return to the scene underneath.
    controller()->pushScene(controller()->getLoadingScene(LoadingLayerBase::create()));
    frames(1);
    EXPECT_NE(dynamic_cast<LoadingScene*>(director->getRunningScene()), nullptr);
    // A second push while it runs is ignored.
    controller()->pushScene(controller()->getLoadingScene(LoadingLayerBase::create()));
    // The stack holds the game and one loading scene; a second loading scene on top would leave
    // the first one behind after the pop.
    EXPECT_EQ(director->getSceneStackSize(), 2u);
    EXPECT_TRUE(framesUntil([&] { return runningName() == "game"; }, 3.0));
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    // The last entry shows that the game was entered again, not just uncovered on the stack.
    EXPECT_EQ(journal.back(), "game entered");
}

TEST_F(SceneControllerTest, TheLoadingLayerShowsTheCurtainInTheMiddleAndPlaysInWhileOnStage) {
    director->runWithScene(makeScene("game"));
    frames(1);
    LoadingLayer* layer = LoadingLayer::createWithType(Type::kMapScene);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(LoadingLayerBase::_adInstance.get(), layer);
    auto* curtain = dynamic_cast<Armature*>(layer->getChildByTag(0xFADEFAAE));
    ASSERT_NE(curtain, nullptr);
    EXPECT_EQ(layer->getArmature(), curtain);
    EXPECT_EQ(curtain->getLocalZOrder(), 0);
    // The middle of the 640 by 960 stage.
    EXPECT_EQ(curtain->getPosition(), Vec2(320, 480));
    EXPECT_EQ(curtain->getAnimation()->getCurrentMovementID(), "") << "nothing plays off stage";

    // Being pushed brings the layer on stage, and that is what starts the "in" movement; creating
    // it left the curtain still.
    controller()->pushScene(controller()->getLoadingScene(layer));
    frames(1);
    ASSERT_EQ(layer->getParent(), director->getRunningScene());
    EXPECT_EQ(curtain->getAnimation()->getCurrentMovementID(), "in");
    // Seeing the data cached while the curtain is up gives the later check its meaning, as
    // otherwise it could pass without the file ever having been loaded.
    EXPECT_TRUE(ArmatureDataManager::getInstance()->isArmatureFileCached(GameController::kCurtainFile));

    EXPECT_TRUE(framesUntil([&] { return runningName() == "game"; }, 3.0));
    EXPECT_FALSE(ArmatureDataManager::getInstance()->isArmatureFileCached(GameController::kCurtainFile))
        << "leaving the stage drops the curtain's data";
}

TEST_F(SceneControllerTest, PushLoaingFadesWhiteForHalfASecondIntoALoadingScene) {
    director->runWithScene(makeScene("game"));
    frames(1);
    LoadingLayerBase* layer = LoadingLayerBase::create();
    controller()->pushLoaing(layer);
    frames(1);
    // While the fade runs, the transition is itself the running scene, and the loading scene has
    // to be reached through it.
    auto* fade = dynamic_cast<TransitionFade*>(director->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    EXPECT_TRUE(fade->getFadeColor() == Color3B::WHITE);
    auto* loading = dynamic_cast<LoadingScene*>(fade->getInScene());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(layer->getParent(), loading);
    // The game stays underneath, so it can be returned to once loading is over.
    EXPECT_EQ(director->getSceneStackSize(), 2u);
    EXPECT_TRUE(controller()->isChecking());
}

TEST_F(SceneControllerTest, TexturesLoadedByTheLoadingSceneHoldTheHandOverUntilTheLastArrives) {
    writePicture("ui/a.png", 4, 4, Color4B::RED);
    writePicture("ui/b.png", 4, 4, Color4B::BLUE);
    // The director does not own this scene, so the test keeps it alive across the frames that
    // deliver its textures.
    RefPtr<LoadingScene> scene(LoadingScene::create());
    EXPECT_TRUE(controller()->isResourcesLoaded()) << "a new loading scene counts as loaded";
    scene->loadRes("ui/a.png");
    scene->loadRes("ui/b.png");
    EXPECT_TRUE(scene->isTextureLoadingStarted());
    EXPECT_EQ(scene->getLoadsRequested(), 2);
    // Finished loads are counted on a later frame, so none can be counted yet, however quickly the
    // pictures were decoded.
    EXPECT_EQ(scene->getLoadsFinished(), 0);
    EXPECT_FALSE(controller()->isResourcesLoaded());
    // This blocks until the background decoding is done; the frames that follow then deliver the
    // results to the scene. Waiting first keeps the one-second limit from depending on the speed
    // of the machine.
    TextureCache::getInstance()->waitForAsyncDecodes();
    EXPECT_TRUE(framesUntil([&] { return scene->getLoadsFinished() == 2; }, 1.0));
    EXPECT_TRUE(controller()->isResourcesLoaded());
    // Only the first request marks the resources as loading.
    scene->loadRes("ui/a.png");
    // The count of requests goes up, yet the resources still count as loaded, so a late extra load
    // cannot hold the hand-over up again.
    EXPECT_EQ(scene->getLoadsRequested(), 3);
    EXPECT_TRUE(controller()->isResourcesLoaded());
    TextureCache::getInstance()->waitForAsyncDecodes();
    // The last load is allowed to finish while the scene still exists, so nothing is left pending
    // for the next test.
    EXPECT_TRUE(framesUntil([&] { return scene->getLoadsFinished() == 3; }, 1.0));
}

TEST_F(SceneControllerTest, ALoadingLayerWithAParentIsNotAddedAgain) {
    // No frame runs in this test, so the autorelease pool keeps both scenes and the layer alive
    // without references of their own.
    LoadingScene* first = LoadingScene::create();
    LoadingScene* second = LoadingScene::create();
    LoadingLayerBase* layer = LoadingLayerBase::create();
    first->addLoadingLayer(layer);
    second->addLoadingLayer(layer);
    EXPECT_EQ(layer->getParent(), first);
    // The second scene leaves the layer where it is: it neither moves the layer over nor keeps an
    // entry for it.
    EXPECT_TRUE(second->getChildren().empty());
}

TEST_F(SceneControllerTest, TheNewestLoadingLayerIsTheAdInstance) {
    LoadingLayerBase* first = LoadingLayerBase::create();
    EXPECT_EQ(LoadingLayerBase::_adInstance.get(), first);
    // The static pointer owns the layer it refers to, so pointing it at the new layer gives up its
    // hold on the first.
    LoadingLayerBase* second = LoadingLayerBase::create();
    EXPECT_EQ(LoadingLayerBase::_adInstance.get(), second);
    EXPECT_EQ(first->getReferenceCount(), 1u); // only the frame's pool holds it now
}

TEST_F(SceneControllerTest, AnAdEventAfterTheLayerIsGoneReachesNoOne) {
    {
        RefPtr<LoadingLayerBase> layer = LoadingLayerBase::create();
        layer->showAd(kAdsRewarded, false);
        // This makes sure a handler was really installed; otherwise finding it empty after the
        // layer is gone would prove nothing.
        EXPECT_TRUE(static_cast<bool>(AdsManager::getInstance()->adsCollapsed));
        // Three owners hold the layer: this static pointer, the autorelease pool and the local
        // reference. Clearing the pointer and running a frame removes the first two, so the layer
        // dies at the end of the block.
        LoadingLayerBase::_adInstance = nullptr;
        frames(1);
    }
    EXPECT_FALSE(static_cast<bool>(AdsManager::getInstance()->adsCollapsed));
    EXPECT_FALSE(static_cast<bool>(AdsManager::getInstance()->adsExpanded));
    // The events arrive with no handler installed and must change nothing; an "expanded" that
    // still got through could leave the controller believing that an ad is open.
    java->fireInterstitial("expanded");
    java->fireInterstitial("collapsed");
    frames(1);
    EXPECT_FALSE(controller()->isAdShowing());
}

} // namespace
