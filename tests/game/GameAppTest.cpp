/*
 * Runs the application's launch, background and foreground entries against a recording audio
 * backend and a fake Java side. Launch has to set up sizes, search paths, audio and banner before
 * the home scene appears at the first frame. Coming back from the background either resumes the
 * home scene or pushes a loading scene for an interstitial, depending on Java's answer at that
 * moment. The tests advance time by hand and compare the recorded Java calls, the audio states and
 * the scene stack.
 */
#include "GameCoreFixture.h"

#include "Classes/GameApp.h"
#include "Classes/LoadingLayer.h"
#include "Classes/LoadingScene.h"
#include "Classes/TransitionWithDelegate.h"
#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "Classes/platform/android/AdsManager.h"
#include "engine/2d/TransitionScene.h"
#include "engine/base/LogCapture.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace engine;
using gametest::GameCoreFixture;
using MusicState = AudioBackend::MusicState;
using EffectState = RecordingAudioBackend::EffectState;

namespace {

class GameAppTest : public GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        // The base fixture has to be set up first; the home factory must be in place before a test
        // calls onLaunch, which builds that scene.
        registerScene(GameController::kHomeScene, "home");
    }
    // What the Java side was sent, in order, as "Class.method args".
    std::vector<std::string> javaLog() {
        // A call with arguments becomes one line such as "BannerAdsJni.setLayout 161", so a whole
        // sequence can be compared in order.
        std::vector<std::string> lines;
        for (const auto& call : java->calls()) {
            std::string line = call.className + "." + call.method;
            for (const std::string& arg : call.args) {
                line += " " + arg;
            }
            lines.push_back(line);
        }
        return lines;
    }
    std::size_t interstitialShows() { return java->callsTo("InterstitialAdsJni", "show").size(); }
    GameApp app;
};

TEST_F(GameAppTest, LaunchSetsTheGameUpAndRunsTheHomeSceneDirectly) {
    // These settings differ from what launch should leave behind, so the checks below cannot pass
    // on values that were already right.
    FileUtils::getInstance()->setSearchPaths({"first/"});
    NodeHelper::getInstance()->setDebugModel(false);
    director->setAnimationInterval(1.0f / 30.0f);
    director->setDisplayStats(true);

    EXPECT_TRUE(app.onLaunch());

    EXPECT_EQ(KJVisibleRect::getDesignSize(), Size(640, 960));
    EXPECT_EQ(director->getWinSize(), Size(640, 960));
    // The path set earlier stays in front, and the content folder is added after it.
    EXPECT_EQ(FileUtils::getInstance()->getSearchPaths(), (std::vector<std::string>{"first/", "content/"}));
    EXPECT_TRUE(NodeHelper::getInstance()->isDebugModel());
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 1.0f / 60.0f);
    // The banner gets its layout first, then shows.
    EXPECT_EQ(javaLog(), (std::vector<std::string>{"BannerAdsJni.setLayout 161", "BannerAdsJni.show"}));
    EXPECT_TRUE(AdsManager::getInstance()->isBannerShown());
    // The banner list holds run-time type names, where the number is the length of the class name:
    // HomeScene has nine letters, hence "9HomeScene".
    EXPECT_EQ(BannerVisibiltyService::getInstance()->getClassesWithOutBanner(),
              (std::vector<std::string>{"9HomeScene", "14ReceptionScene", "8MapScene", "9PopDialog",
                                        typeid(LoadingLayer).name(), "10PhotoScene", "16PhotoSecondScene",
                                        typeid(TransitionWithDelegate).name()}));

    // The home scene runs at the first frame, without loading screen, curtain or interstitial.
    frames(1);
    EXPECT_EQ(runningName(), "home");
    EXPECT_EQ(builds[GameController::kHomeScene], 1);
    EXPECT_EQ(dynamic_cast<TransitionScene*>(director->getRunningScene()), nullptr);
    EXPECT_FALSE(SceneController::getInstance()->isChecking());
    EXPECT_TRUE(effectsPlayed().empty());
    // An ad layer is left ready although no loading screen was shown.
    ASSERT_NE(LoadingLayerBase::_adInstance.get(), nullptr);

    // The banner scan runs from launch on.
    java->clearCalls();
    // The calls of the launch were cleared, so these are the scan's alone: within 0.4 s it sends
    // the layout twice and no further show.
    seconds(0.4);
    EXPECT_EQ(javaLog(),
              (std::vector<std::string>{"BannerAdsJni.setLayout 161", "BannerAdsJni.setLayout 161"}));
    EXPECT_EQ(interstitialShows(), 0u);
}

// The switches a previous run stored take effect at launch; asking for the sound helper earlier
// reads nothing.
TEST_F(GameAppTest, LaunchAppliesTheStoredAudioSwitches) {
    // Stored before launch, as an earlier run would have left it.
    UserDefault::getInstance()->setBool("VoiceAudio", false);
    KJAudioUtil* util = KJAudioUtil::getInstance();
    EXPECT_TRUE(util->getAudioState());
    EXPECT_FLOAT_EQ(audio()->effectsVolume(), 1.0f);

    ASSERT_TRUE(app.onLaunch());
    EXPECT_FALSE(util->getAudioState());
    // The one stored switch silences both music and effects.
    EXPECT_FLOAT_EQ(audio()->musicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio()->effectsVolume(), 0.0f);
}

TEST_F(GameAppTest, LaunchWithoutAViewMakesOne) {
    // Takes away the view that is in place, so launch has to create one itself.
    director->setOpenGLView(nullptr);
    EXPECT_TRUE(app.onLaunch());
    ASSERT_NE(director->getOpenGLView(), nullptr);
    EXPECT_EQ(director->getOpenGLView()->getViewName(), "My Game");
}

TEST_F(GameAppTest, LaunchWithoutAHomeSceneRunsAnEmptyOneAndSaysSo) {
    // The factory exists but gives null, which must not stop the launch.
    GameController::getInstance()->setSceneFactory(GameController::kHomeScene, [] { return nullptr; });
    LogCapture log;
    EXPECT_TRUE(app.onLaunch());
    frames(1);
    EXPECT_NE(director->getRunningScene(), nullptr);
    EXPECT_TRUE(log.contains("kHomeScene gave no scene"));
}

TEST_F(GameAppTest, TheBackgroundStopsFramesAndPausesOnlyTheMusic) {
    app.onLaunch();
    frames(1);
    AudioEngine::getInstance()->playBackgroundMusic("sound/bg/home.mp3");
    // The effect loops, so it cannot end by itself before its state is checked.
    const std::uint32_t effect = AudioEngine::getInstance()->playEffect("sound/ui/public/button.mp3", true);

    LogCapture log;
    app.onEnterBackground();
    EXPECT_TRUE(log.contains("applicationDidEnterBackground"));
    const double before = clock().elapsed();
    // Thirty frames are asked for, but the clock must not move while the app is in the background.
    frames(30);
    EXPECT_EQ(clock().elapsed(), before);
    EXPECT_EQ(audio()->musicState(), MusicState::Paused);
    EXPECT_EQ(audio()->effectState(effect), EffectState::Playing);

    // Has to be scripted before the return, because onEnterForeground asks for it; unscripted, it
    // would answer false and count as coming from outside.
    java->answer("SystemFunction.isResumedFromInAppActivity", true);
    app.onEnterForeground();
    EXPECT_TRUE(log.contains("applicationWillEnterForeground"));
    EXPECT_EQ(audio()->musicState(), MusicState::Playing);
    frames(1);
    EXPECT_GT(clock().elapsed(), before);
    // Back from one of the app's own activities: no interstitial.
    EXPECT_EQ(runningName(), "home");
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    EXPECT_EQ(interstitialShows(), 0u);
}

TEST_F(GameAppTest, ComingBackFromOutsidePushesTheLoadingSceneOnceForAnInterstitial) {
    app.onLaunch();
    frames(2);
    app.onEnterBackground();
    app.onEnterForeground();
    // Java is asked once per return, and its unscripted answer is false.
    EXPECT_EQ(java->callsTo("SystemFunction", "isResumedFromInAppActivity").size(), 1u);
    frames(1);
    EXPECT_NE(dynamic_cast<LoadingScene*>(director->getRunningScene()), nullptr);
    // The home scene stays on the stack beneath the loading scene.
    EXPECT_EQ(director->getSceneStackSize(), 2u);
    // A second return while the loading scene runs pushes nothing more.
    app.onEnterBackground();
    app.onEnterForeground();
    frames(2);
    EXPECT_EQ(director->getSceneStackSize(), 2u);
    // Two returns, but a single request for an ad.
    EXPECT_EQ(interstitialShows(), 1u);

    // From here the ad counts as open, and the loading scene must stay until the ad reports that
    // it has closed.
    java->fireInterstitial("expanded");
    seconds(6.0);
    EXPECT_NE(dynamic_cast<LoadingScene*>(director->getRunningScene()), nullptr) << "an open ad holds it";
    java->fireInterstitial("collapsed");
    EXPECT_TRUE(framesUntil([&] { return runningName() == "home"; }, 1.0));
    // The game goes on where it was: the same home scene, uncovered, not rebuilt.
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    EXPECT_EQ(builds[GameController::kHomeScene], 1);
    // The home scene is told that it is on stage again, although it was not built a second time.
    EXPECT_EQ(journal.back(), "home entered");
}

TEST_F(GameAppTest, WithoutTheJavaSideComingBackShowsNothing) {
    // Ending the fake makes the bridges let go of their Java objects, so there is no one to ask
    // where the player came from. In that case no loading scene is pushed.
    java.reset();
    app.onLaunch();
    frames(2);
    app.onEnterBackground();
    app.onEnterForeground();
    seconds(1.0);
    EXPECT_EQ(runningName(), "home");
    EXPECT_EQ(director->getSceneStackSize(), 1u);
}

} // namespace
