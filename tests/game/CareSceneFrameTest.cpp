/*
 * Tests CareSceneFrame through a minimal layer that forwards its life-cycle calls to the frame and
 * counts the hooks the frame calls back. Two sets of settings, modelled on the bath and dress-up
 * scenes, are staged to compare how they change the voice gate and the reporting of the screen
 * name. Results are read from outside the frame: sounds and music from the recording audio
 * backend, analytics from the fake Java side, and the current scene, bar and exit from
 * GameController.
 */
#include "GameCoreFixture.h"

#include "Classes/GameSounds.h"
#include "Classes/components/CareSceneFrame.h"
#include "Classes/components/UILayer.h"
#include "Classes/components/WynLayer.h"
#include "Classes/platform/android/AnalyticsJNI.h"
#include "engine/base/Create.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// The smallest care scene: a WynLayer whose frame is built in the bath's order (register, bar,
// guide) and whose hooks only count.
class FramedLayer : public WynLayer {
public:
    static FramedLayer* create(const CareSceneFrame::Settings& settings) {
        return engine::create<FramedLayer>(settings);
    }
    bool init(const CareSceneFrame::Settings& settings) {
        if (!WynLayer::init()) {
            return false;
        }
        // Built only once the base init has succeeded. The hooks capture this layer, which is
        // sound because the frame is a member and dies with it.
        frame.emplace(this, settings,
                      CareSceneFrame::Hooks{[this] { ++firstEntries; }, [this] { ++exitSteps; }});
        frame->registerScene();
        frame->addButtonBar();
        frame->addGuide();
        return true;
    }
    void onEnter() override {
        // The base goes first here and in the transition callback, so the layer has already been
        // entered when the frame starts to act.
        WynLayer::onEnter();
        frame->onEnter();
    }
    void onEnterTransitionDidFinish() override {
        WynLayer::onEnterTransitionDidFinish();
        frame->onEnterTransitionDidFinish();
    }
    bool onBackKeyDown() override { return frame->onBackKeyDown(); }

    // Optional because the frame needs the layer and the settings, which come together only in
    // init. Tests dereference it without a check, so they need a layer that create has returned.
    std::optional<CareSceneFrame> frame;
    // Raised by the first hook; a count above 1 would mean that the first-entry steps ran again on
    // the same scene object.
    int firstEntries = 0;
    int exitSteps = 0;

private:
    // The constructor is private, so engine::create needs this friendship to build the layer.
    friend struct engine::CreateAccess;
    FramedLayer() = default;
};

class CareSceneFrameTest : public gametest::GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        // The address of analyticsClass_ serves as the Java object handle, as no real Java object
        // exists here.
        AnalyticsJNI::getInstance()->init(java->env(), reinterpret_cast<jobject>(&analyticsClass_));
    }
    void TearDown() override {
        // Scenes are let go first, while the analytics object and the Java side are still there
        // for calls made on the way out.
        director->reset();
        AnalyticsJNI::getInstance()->detach();
        GameCoreFixture::TearDown();
    }

    // Sets the two options that dressLike leaves at their defaults: the guide voice closes the
    // gate for 4 s, and the screen name is reported from the entry action.
    static CareSceneFrame::Settings bathLike() {
        CareSceneFrame::Settings settings;
        settings.sceneType = GameController::kBathScene;
        settings.guideType = GuideLayer::kGuideBath;
        settings.guideVoice = "sound/model/bath/bath_guide.mp3";
        settings.guideVoiceGateSeconds = 4.0f;
        settings.music = "sound/bg/bath&spa.mp3";
        settings.screenName = "dorel2.0_core_bath";
        settings.screenNameInEnterAction = true;
        return settings;
    }
    static CareSceneFrame::Settings dressLike() {
        CareSceneFrame::Settings settings;
        settings.sceneType = GameController::kDressUpScene;
        settings.guideType = GuideLayer::kGuideDressUp;
        settings.guideVoice = "sound/model/dressup/dressup_guide.mp3";
        settings.music = "sound/bg/main&map&select&dress&photo1.mp3";
        settings.screenName = "dorel2.0_core_dressup";
        return settings;
    }
    // Runs the first scene and replaces it on later calls, so a test can stage several settings in
    // a row. The frame at the end lets the director make the switch. The scene owns the layer, so
    // the pointer from an earlier call must not be used after the next one.
    FramedLayer* stage(const CareSceneFrame::Settings& settings) {
        layer = FramedLayer::create(settings);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(layer);
        if (director->getRunningScene()) {
            director->replaceScene(scene);
        } else {
            director->runWithScene(scene);
        }
        frames(1);
        return layer;
    }
    // Counts over the whole recording and not just since the last stage call, so tests that loop
    // compare with a count taken earlier.
    std::size_t count(const std::string& sound) {
        const std::vector<std::string> played = effectsPlayed();
        return static_cast<std::size_t>(std::count(played.begin(), played.end(), sound));
    }
    std::vector<std::string> levels() const {
        std::vector<std::string> values;
        for (const FakeJavaSide::Call& call : java->callsTo("AnalyticsCenterJni", "setUserProperties")) {
            // The value is the last argument of the call; the order of the calls is kept.
            values.push_back(call.args.back());
        }
        return values;
    }

    FramedLayer* layer = nullptr;

private:
    // Must stay in place until TearDown has detached, because its address is given out as a
    // handle.
    std::string analyticsClass_ = "AnalyticsCenterJni";
};

TEST_F(CareSceneFrameTest, TheGateLetsOneLineThroughEveryFourSecondsAndDropsTheRest) {
    stage(dressLike());
    CareSceneFrame& frame = *layer->frame;
    EXPECT_TRUE(frame.playEffect("a.mp3"));
    // Line a plays at 0 s, b is refused at 3.9 s and c passes at 4.1 s. The refused line must not
    // restart the four seconds, or c would be refused as well.
    seconds(3.9);
    EXPECT_FALSE(frame.playEffect("b.mp3"));
    seconds(0.2);
    EXPECT_TRUE(frame.playEffect("c.mp3"));
    // Leaves time for a queued line to come out late, so that the zero count for b means it was
    // really dropped.
    seconds(5.0);
    EXPECT_EQ(count("a.mp3"), 1u);
    EXPECT_EQ(count("b.mp3"), 0u) << "dropped, not queued";
    EXPECT_EQ(count("c.mp3"), 1u);
}

TEST_F(CareSceneFrameTest, TheGuideVoiceClosesTheGateOnlyWhereTheSceneSaysSo) {
    struct Case {
        CareSceneFrame::Settings settings;
        bool lineRightAfterPlays;
    };
    for (const Case& c : {Case{bathLike(), false}, Case{dressLike(), true}}) {
        const std::size_t before = count(c.settings.guideVoice);
        stage(c.settings);
        EXPECT_EQ(count(c.settings.guideVoice), before + 1);
        EXPECT_EQ(audio()->callsOfKind(engine::RecordingAudioBackend::CallKind::PlayMusic).back().path,
                  c.settings.music);
        // Asked for right after staging: the bath's guide voice has just closed the gate, so the
        // line is refused, while the dress-up voice leaves the gate open.
        EXPECT_EQ(layer->frame->playEffect("line.mp3"), c.lineRightAfterPlays) << c.settings.screenName;
        // The guide voice is for the first entry of this scene object only.
        layer->onExit();
        // Leaving and entering by hand repeats the entry on the same object, and the voice count
        // must not move.
        layer->onEnter();
        EXPECT_EQ(count(c.settings.guideVoice), before + 1);
    }
}

TEST_F(CareSceneFrameTest, ARandomLineIsDrawnWithTheGamesGenerator) {
    stage(dressLike());
    const std::vector<std::string> lines = {"one.mp3", "two.mp3", "three.mp3", "four.mp3", "five.mp3"};
    // The seed is set twice so that the frame's draw repeats the one made here. The match needs
    // playRandomEffect to take its index from the first lrand48 value modulo the list size, with
    // no other draw before it.
    srand48(42);
    const std::string expected = lines[static_cast<std::size_t>(lrand48()) % lines.size()];
    srand48(42);
    EXPECT_TRUE(layer->frame->playRandomEffect(lines));
    EXPECT_EQ(effectsPlayed().back(), expected);
    EXPECT_FALSE(layer->frame->playRandomEffect({}));
}

TEST_F(CareSceneFrameTest, TheEntryRunsOnceAndTheScreenNameComesWhereTheSceneSaysSo) {
    struct Case {
        CareSceneFrame::Settings settings;
        std::vector<std::string> levelsAfterTwoEntries;
    };
    for (const Case& c : {Case{bathLike(), {"dorel2.0_core_bath", "dorel2.0_core_bath"}},
                          Case{dressLike(), {"dorel2.0_core_dressup"}}}) {
        // Drops the calls of the previous case, so levels() holds only the names reported for this
        // one.
        java->clearCalls();
        stage(c.settings);
        // Taken after staging, so the one extra blip expected below comes from the two enterAction
        // calls.
        const std::size_t blips = count(sounds::kNotificationBlip);
        layer->frame->enterAction();
        layer->frame->enterAction();
        EXPECT_EQ(layer->firstEntries, 1) << c.settings.screenName;
        EXPECT_EQ(count(sounds::kNotificationBlip), blips + 1);
        // Two entries give the bath's name twice, as it is reported from the entry action each
        // time. The dress-up name appears once however often the entry is repeated.
        EXPECT_EQ(levels(), c.levelsAfterTwoEntries);
    }
}

TEST_F(CareSceneFrameTest, TheSceneIsRecordedWithItsBarAndTheBackKeyLeadsToTheMap) {
    // Gives the back key a scene to lead to.
    registerScene(GameController::kMapScene, "map");
    stage(dressLike());
    GameController* controller = GameController::getInstance();
    EXPECT_EQ(controller->getCurrentSceneType(), GameController::kDressUpScene);
    ASSERT_NE(layer->frame->getBar(), nullptr);
    EXPECT_EQ(controller->getCurrentUILayer(), layer->frame->getBar());
    EXPECT_EQ(layer->frame->getBar()->getParent(), layer->getUILayer());
    ASSERT_NE(layer->frame->getGuide(), nullptr);
    EXPECT_EQ(layer->frame->getGuide()->getLocalZOrder(), 65534);

    EXPECT_TRUE(layer->onBackKeyDown());
    // The change is under way as soon as the key is handled, though the map runs only some frames
    // later.
    EXPECT_TRUE(controller->isChangingScene());
    // Read before more frames run, because the layer goes away with its scene once the map has
    // taken over.
    EXPECT_EQ(layer->exitSteps, 1) << "the scene's own exit steps run first";
    EXPECT_TRUE(framesUntil([&] { return runningName() == "map"; }, 10.0));
    EXPECT_EQ(controller->getCurrentUILayer(), nullptr) << "the gone scene's bar is let go";
}

TEST_F(CareSceneFrameTest, AnExitAskedForAfterTheSceneIsGoneStillGoesOn) {
    stage(dressLike());
    // Replacing the scene through the director goes round the controller, which therefore keeps
    // its exit delegate. From here on the layer pointer must not be used.
    director->replaceScene(makeScene("next"));
    frames(2);
    // The controller still keeps the gone scene's delegate; a change asked for now goes on.
    ASSERT_TRUE(GameController::getInstance()->hasExitAnimateDelegate());
    registerScene(GameController::kMapScene, "map");
    GameController::getInstance()->enterScene(GameController::kMapScene, kAdsRewarded);
    EXPECT_TRUE(framesUntil([&] { return runningName() == "map"; }, 10.0));
}

} // namespace
