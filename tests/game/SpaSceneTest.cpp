/*
 * Plays the spa scene from outside: fingers pull tools off the bar and move them over the guest's
 * face, and the tests then read bone opacities, canvas pixels, recorded sounds and the scenes
 * built afterwards. Tools are named by page and index, both counted from 1. enterSpa(false) stops
 * with the guide still up, while the other tests begin with the tools ready. Voice lines pass a
 * gate that stays shut for 4 s after a line, so a test that listens for one first waits it out.
 * The last tests run the layer without a model, with a page the bar lacks and with a shortened
 * tool table.
 */
#include "SpaStage.h"

#include "Classes/GameSounds.h"
#include "Classes/GameZOrders.h"
#include "Classes/components/UILayer.h"
#include "Classes/components/runtimetool/OperateLogic.h"
#include "Classes/components/scribble/ScribbleArmatureNode.h"
#include "Classes/modules/BathLayer.h"
#include "Classes/scene/BathScene.h"
#include "engine/2d/RenderTexture.h"
#include "engine/base/LogCapture.h"
#include "engine/particle/ParticleSystemQuad.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace scenetest {
namespace {

using engine::Vec2;

constexpr const char* kRoot = "studio/animation/spa/model/replace/";
// The model's origin is her face's centre; her features lie around it as the pack draws them.
const Vec2 kFace = SpaScene::kModelPosition;
const Vec2 kLeftEye = kFace + Vec2(-70.0f, 45.0f);
const Vec2 kRightEye = kFace + Vec2(70.0f, 45.0f);
const Vec2 kLeftBrow = kFace + Vec2(-80.0f, 108.0f);
// Pimple number n is entry n - 1, so kPimples[2] is the bone pimple_3.
const Vec2 kPimples[] = {kFace + Vec2(-135.0f, -10.0f), kFace + Vec2(135.0f, -10.0f),
                         kFace + Vec2(-100.0f, -60.0f), kFace + Vec2(100.0f, -60.0f),
                         kFace + Vec2(-55.0f, -110.0f), kFace + Vec2(55.0f, -110.0f)};
// Far from every part of her face.
const Vec2 kAside(80.0f, 800.0f);

class SpaSceneTest : public SpaStage {
protected:
    // Shut and open each need both bones at their end values. In a half-done change both functions
    // answer false, so neither is simply the opposite of the other.
    bool eyesShut() const { return opacity("h_close_eye1") == 255 && opacity("h_eyelash") == 0; }
    bool eyesOpen() const { return opacity("h_close_eye1") == 0 && opacity("h_eyelash") == 255; }
    // A running total since the stage began. Callers take the difference around the step they
    // test.
    std::size_t stopAllCount() {
        return audio()->callsOfKind(engine::RecordingAudioBackend::CallKind::StopAllEffects).size();
    }
    // Finger 0, still down on the tool, moves once more from where it is to `to`.
    void moveTo(Vec2 to) { touch(engine::TouchPhase::Moved, to); }
    // A drag of finger 0 on the bar, starting between two tools of the page, `dx` to the side.
    void dragBar(int page, float dx) {
        const Vec2 first = centreOf(tool(page, 1)->getNormalSprite());
        const Vec2 second = centreOf(tool(page, 2)->getNormalSprite());
        const Vec2 from = (first + second) * 0.5f;
        touch(engine::TouchPhase::Began, from);
        for (int step = 1; step <= 10; ++step) {
            touch(engine::TouchPhase::Moved, from + Vec2(dx * static_cast<float>(step) / 10.0f, 0.0f));
        }
        release(from + Vec2(dx, 0.0f));
        seconds(0.5);
    }
    // The alpha in the middle of the sponge's canvas on the dullness bone.
    int dullnessAlpha() {
        auto* canvas = dynamic_cast<ScribbleArmatureNode*>(display(SpaScene::kDullnessBone));
        if (canvas == nullptr) {
            // -1 cannot be mistaken for a wiped canvas, which reads 0.
            return -1;
        }
        engine::RefPtr<engine::Image> image = canvas->getCanvas()->newImage();
        // Image rows count from the top, so adding 60 reads a point below the middle.
        return image->getPixel(image->getWidth() / 2, image->getHeight() / 2 + 60).a;
    }
    // The voice gate's 4 s pass in a few long frames: nothing under test moves meanwhile.
    void waitOutTheGate() {
        const float interval = director->getAnimationInterval();
        director->setAnimationInterval(0.25f);
        // 17 frames of 0.25 s make 4.25 s, just over the gate's 4. The old interval is put back so
        // that later frames are as fine as before.
        frames(17);
        director->setAnimationInterval(interval);
    }
    // Counts sounds and not different lines, so a line played twice since the mark counts as two.
    int heard(std::size_t mark, const std::vector<std::string>& lines) {
        int count = 0;
        for (const std::string& sound : soundsSince(mark)) {
            count += contains(lines, sound) ? 1 : 0;
        }
        return count;
    }
};

TEST_F(SpaSceneTest, TheSpaIsBuiltInTheFramesOrderWithTheGuestsSkinsAndHerEyesOpen) {
    // The guide is left up here, because the test is about the state before the player has done
    // anything.
    ASSERT_NE(enterSpa(false), nullptr);
    GameController* controller = GameController::getInstance();
    EXPECT_EQ(controller->getCurrentSceneType(), GameController::kSpaScene);
    EXPECT_TRUE(controller->hasExitAnimateDelegate());
    ASSERT_NE(spa->getFrame().getBar(), nullptr);
    EXPECT_EQ(controller->getCurrentUILayer(), spa->getFrame().getBar());

    ASSERT_NE(model(), nullptr);
    EXPECT_EQ(model()->getParent(), spa->getContentLayer());
    EXPECT_EQ(model()->getLocalZOrder(), SpaScene::kModelZOrder);
    EXPECT_EQ(model()->getPosition(), SpaScene::kModelPosition);
    EXPECT_EQ(ToolManager::getInstance()->getParent(), spa->getContentLayer());
    EXPECT_EQ(ToolManager::getInstance()->getLocalZOrder(), 50);

    // The tray waits below the screen with the bar on its last page; the guide covers everything.
    engine::Sprite* tray = spa->getTray().getTray();
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray->getParent(), spa->getUILayer());
    // The tray's y is minus its own height, which puts it just out of sight.
    EXPECT_FLOAT_EQ(tray->getPosition().y, -tray->getContentSize().height);
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(bar()->getParent(), tray);
    EXPECT_EQ(bar()->getPageCount(), 7);
    // The bar stands on page 7 while the layer's stored page is 1. Moving the bar in code does not
    // by itself change the stored page.
    EXPECT_EQ(bar()->getCurPageIndex(), 7);
    EXPECT_EQ(bar()->getDots().size(), 7u);
    EXPECT_EQ(spa->getStoredPage(), 1) << "the bar's page when the tools were loaded";
    EXPECT_EQ(tool(1, 4)->getToolTag(), "sponge") << "the table's tag column";
    EXPECT_EQ(tool(7, 3)->getToolTag(), "finish");
    ASSERT_NE(spa->getFrame().getGuide(), nullptr);
    EXPECT_EQ(spa->getFrame().getGuide()->getLocalZOrder(), zorder::kTop);

    // Guest 1's skins, the body from the bath's folder, the shared ones.
    EXPECT_TRUE(shows("h_model1", "studio/animation/bath/model/replace/h_model1.png"));
    // Pairs of bone and picture name, written out because they do not always agree: both red eyes
    // use red_eye1, and the right eye's mask uses the picture without a number.
    for (const auto& [bone, picture] :
         std::vector<std::pair<std::string, std::string>>{{"brow1_1", "brow1_1"},
                                                          {"towel_on_hair1", "spa_towel_on_hair1"},
                                                          {"h_close_eye1", "h_close_eye1"},
                                                          {"h_eyelash1", "h_eyelash1"},
                                                          {"h_white_eye", "h_white_eye"},
                                                          {"red_eye2", "red_eye1"},
                                                          {"eye_mask1_u_2", "eye_mask1_u"},
                                                          {"h_eye", "h_eye"},
                                                          {"brow_right", "brow_right"},
                                                          {"water_drop", "water_drop"},
                                                          {"spa_dark_circles1", "spa_dark_circles1"}}) {
        EXPECT_TRUE(shows(bone, std::string(kRoot) + picture + ".png")) << bone;
    }
    // These bones are in the model from the start and only have opacity 0, so a tool can show them
    // later without adding anything.
    for (const char* hidden : {"water_drop", "pus_1", "pus_6", "eye_mask1_u_1", "eye_mask1_u_2",
                               "facial_mask", "facial_scrub", "cream", "bubble_on_face", "brow_1"}) {
        EXPECT_EQ(opacity(hidden), 0) << hidden;
    }
    // The dullness is the sponge's canvas, filled with it from the start.
    EXPECT_NE(dynamic_cast<ScribbleArmatureNode*>(display(SpaScene::kDullnessBone)), nullptr);
    // An empty canvas would read 0 and a missing one -1, so this also proves that the canvas came
    // filled.
    EXPECT_GT(dullnessAlpha(), 100);
    EXPECT_TRUE(eyesOpen());
    EXPECT_EQ(opacity("red_eye1"), 255);

    // The guide voice plays outside the gate, with the music.
    EXPECT_TRUE(contains(effectsPlayed(), SpaScene::kGuideVoice));
    // The gate is still open after the guide's voice, so that voice does not hold back the first
    // line of a tool.
    EXPECT_TRUE(spa->getFrame().isVoiceGateOpen());
    EXPECT_EQ(audio()->callsOfKind(engine::RecordingAudioBackend::CallKind::PlayMusic).back().path,
              SpaScene::kMusic);
}

TEST_F(SpaSceneTest, EachGuestWearsHerOwnSkinsAndOnlyTheFourthHasTheDarkerCircles) {
    struct Case {
        long modelId;
        const char* guest;
        const char* circles;
    };
    // Model ids count from 0 and the picture numbers from 1: id 3 wears the skins ending in 4 and,
    // unlike the other three, the dark circles ending in 2.
    for (const Case& c : {Case{0, "1", "1"}, Case{1, "2", "1"}, Case{2, "3", "1"}, Case{3, "4", "2"}}) {
        SCOPED_TRACE(c.modelId);
        // The scene of the case before is cleared away first, and the guest is chosen before the
        // spa is entered, since the skins are picked while it is built.
        director->reset();
        GameData::getInstance()->setModelId(c.modelId);
        ASSERT_NE(enterSpa(false), nullptr);
        EXPECT_TRUE(shows("h_close_eye1", std::string(kRoot) + "h_close_eye" + c.guest + ".png"));
        EXPECT_TRUE(shows("towel_on_hair1", std::string(kRoot) + "spa_towel_on_hair" + c.guest + ".png"));
        EXPECT_TRUE(
            shows("h_model1", std::string("studio/animation/bath/model/replace/h_model") + c.guest + ".png"));
        EXPECT_TRUE(shows("spa_dark_circles1", std::string(kRoot) + "spa_dark_circles" + c.circles + ".png"));
    }
}

TEST_F(SpaSceneTest, TheGuideHandsOverToTheBarsLockedGlideTheButtonsAndTheTray) {
    ASSERT_NE(enterSpa(false), nullptr);
    engine::Sprite* tray = spa->getTray().getTray();
    const float below = tray->getPosition().y;
    seconds(2.1);
    const std::size_t mark = soundMark();
    tap(Vec2(320.0f, 480.0f));
    ASSERT_TRUE(framesUntil([this] { return !spa->getFrame().isFirstEntry(); }, 2.0));
    EXPECT_TRUE(contains(soundsSince(mark), sounds::kNotificationBlip));
    EXPECT_EQ(levels().back(), "dorel2.0_core_spa");
    EXPECT_TRUE(bar()->isTouchLock()) << "tools are locked while the bar glides";
    // The page index is already 1 while the bar is still moving. Code that needs the bar at rest
    // must ask for the touch lock and not for the page.
    EXPECT_EQ(bar()->getCurPageIndex(), 1);
    seconds(0.35);
    // The tray started at minus its height, so it ends at y 0. The 0.35 s is a little more than
    // the rise takes and less than the glide, which is why the lock is still on.
    EXPECT_NEAR(tray->getPosition().y, below + tray->getContentSize().height, 0.01f) << "risen in 0.3 s";
    EXPECT_TRUE(bar()->isTouchLock());
    seconds(0.8);
    EXPECT_FALSE(bar()->isTouchLock());
    EXPECT_EQ(spa->getStoredPage(), 1) << "the glide reports no page";

    const std::size_t levelsBefore = levels().size();
    // Entering again records the level once more, but the glide belongs to the first entry only.
    spa->enterAction();
    EXPECT_EQ(levels().size(), levelsBefore + 1);
    EXPECT_FALSE(bar()->isTouchLock()) << "no second glide";
}

TEST_F(SpaSceneTest, SheShutsHerEyesWhileAToolIsInUseAndHearsTheToolsLine) {
    ASSERT_NE(enterSpa(), nullptr);
    struct Case {
        int page;
        int index;
        std::vector<std::string> lines;
    };
    // A list of two lines means that either may be heard, and an empty one that the tool is
    // silent. The count below is over the lines of the whole table, so a wrong line is counted as
    // well as a second one.
    const std::vector<Case> cases = {
        {1, 1, {"sound/model/spa/be careful.mp3"}},
        {1, 3, {"sound/model/spa/be careful.mp3"}},
        {2, 1, {"sound/model/spa/this will make my skin smoother.mp3"}},
        {3, 2, {"sound/model/spa/feel so much better.mp3"}},
        {3, 3, {}},
        {4, 1, {"sound/model/spa/facial mask is skin's best friend.mp3"}},
        {6, 1, {"sound/model/spa/i dont want dark circles.mp3"}},
        {7,
         1,
         {"sound/model/spa/my skin looks flawless.mp3",
          "sound/model/spa/Give me the perfect princess style.mp3"}},
        {7,
         2,
         {"sound/model/spa/my skin looks flawless.mp3",
          "sound/model/spa/Give me the perfect princess style.mp3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + "," + std::to_string(c.index));
        if (bar()->getCurPageIndex() != c.page) {
            swipeTo(c.page);
        }
        // Without the wait, the line of the case before would still hold the gate shut and this
        // tool would seem silent.
        waitOutTheGate(); // the gate of the line before
        const std::size_t mark = soundMark();
        // Held away from her face the tool treats nothing, so what is heard comes from picking it
        // up.
        pullTool(c.page, c.index, kAside);
        EXPECT_TRUE(eyesShut());
        const std::vector<std::string> heardNow = soundsSince(mark);
        const auto click = std::find(heardNow.begin(), heardNow.end(), "sound/tool/select7.mp3");
        ASSERT_NE(click, heardNow.end()) << "the tool's click sound";
        EXPECT_EQ(heard(mark, {"sound/model/spa/be careful.mp3",
                               "sound/model/spa/this will make my skin smoother.mp3",
                               "sound/model/spa/feel so much better.mp3",
                               "sound/model/spa/facial mask is skin's best friend.mp3",
                               "sound/model/spa/i dont want dark circles.mp3",
                               "sound/model/spa/my skin looks flawless.mp3",
                               "sound/model/spa/Give me the perfect princess style.mp3"}),
                  c.lines.empty() ? 0 : 1);
        if (!c.lines.empty()) {
            const auto line = std::find_if(heardNow.begin(), heardNow.end(), [&c](const std::string& sound) {
                return contains(c.lines, sound);
            });
            // Both iterators point into the same list of sounds, so the greater one is the later
            // sound.
            EXPECT_GT(line, click) << "the line after the click";
        }
        release(kAside);
        EXPECT_TRUE(eyesOpen());
        seconds(1.0);
    }
}

TEST_F(SpaSceneTest, TheFoamScrubAndCreamGoToTheSpongeWhichWipesThemAndTheDullnessAway) {
    ASSERT_NE(enterSpa(), nullptr);
    OperateLogic* sponge = tool(1, 4)->getLogic();
    ASSERT_NE(sponge, nullptr);
    std::size_t made = 0;
    // Tools 1 to 3 of the first page in turn, each drawn across her face from -80 to +80 in steps
    // of 10. The sponge's list must grow by what each one left.
    for (int index = 1; index <= 3; ++index) {
        SCOPED_TRACE(index);
        pullTool(1, index, kFace + Vec2(-80.0f, 0.0f));
        for (int step = 0; step <= 16; ++step) {
            moveTo(kFace + Vec2(-80.0f + 10.0f * static_cast<float>(step), 0.0f));
        }
        release(kFace + Vec2(80.0f, 0.0f));
        const std::size_t foam = tool(1, index)->getLogic()->getLogicResults().size();
        EXPECT_GT(foam, 0u) << "foam on her face";
        made += foam;
        // The tool keeps its own list while the sponge gets the same pieces, so the sponge's count
        // is the sum over the tools used so far.
        EXPECT_EQ(sponge->getLogicResults().size(), made) << "handed to the sponge";
        seconds(0.5);
    }

    // Read before the sponge is lifted, since the same strokes take away foam and wipe the
    // dullness.
    const int dull = dullnessAlpha();
    pullTool(1, 4, kFace + Vec2(-90.0f, 0.0f));
    for (int step = 0; step <= 36; ++step) {
        // Steps of 5 from -90 to +90, finer and a little wider than the foam's path, so that the
        // sponge passes over the places where foam was laid.
        moveTo(kFace + Vec2(-90.0f + 5.0f * static_cast<float>(step), 0.0f));
    }
    seconds(0.5);
    release(kFace + Vec2(90.0f, 0.0f));
    EXPECT_LT(sponge->getLogicResults().size(), made) << "the sponge took foam away";
    EXPECT_LT(dullnessAlpha(), dull) << "and wiped the dullness";
}

TEST_F(SpaSceneTest, TurningOffTheFirstPageClearsItsFoamAndFadesTheDullness) {
    ASSERT_NE(enterSpa(), nullptr);
    pullTool(1, 1, kFace);
    for (int step = 0; step < 8; ++step) {
        moveTo(kFace + Vec2(8.0f * static_cast<float>(step), 0.0f));
    }
    release(kFace);
    ASSERT_GT(tool(1, 1)->getLogic()->getLogicResults().size(), 0u);
    // A report of the page already stored clears nothing.
    spa->SpaLayer::pageChange(1);
    EXPECT_GT(tool(1, 1)->getLogic()->getLogicResults().size(), 0u);

    // A drag to the left brings the next page. This is a real page turn, so it goes through the
    // bar's own report to the layer.
    dragBar(1, -300.0f);
    ASSERT_EQ(bar()->getCurPageIndex(), 2);
    EXPECT_EQ(spa->getStoredPage(), 2);
    EXPECT_TRUE(tool(1, 1)->getLogic()->getLogicResults().empty());
    seconds(0.5);
    EXPECT_EQ(dullnessAlpha(), 0) << "faded and reset";
    // The canvas is emptied after its fade and then made opaque again. Left at opacity 0, later
    // work on it would not be seen.
    EXPECT_EQ(opacity(SpaScene::kDullnessBone), 255) << "the empty canvas is back to full opacity";
}

TEST_F(SpaSceneTest, ThePimpleToolTreatsEachPimpleOnceWithOnePusFadeAndOneLine) {
    ASSERT_NE(enterSpa(), nullptr);
    swipeTo(3);
    // The gate must be open before the needle is taken, or the cry of pain would be dropped and
    // the count below would be 0.
    waitOutTheGate();
    const std::vector<std::string> ouch = {"sound/model/spa/ouch.mp3", "sound/model/spa/it hurts.mp3"};
    const std::size_t mark = soundMark();
    const Vec2 third = kPimples[2];
    pullTool(3, 1, third);
    moveTo(third + Vec2(2.0f, 0.0f));
    moveTo(third + Vec2(4.0f, 0.0f));
    EXPECT_EQ(opacity("pimple_3"), 0) << "the needle took the pimple";
    EXPECT_TRUE(spa->isPimpleDone(3));
    // Not exactly 255, because the fade may already have run for a frame or two after the touch.
    EXPECT_GT(opacity("pus_3"), 200) << "the pus shows at once";
    seconds(1.0);
    EXPECT_GT(opacity("pus_3"), 0);
    EXPECT_LT(opacity("pus_3"), 255);
    seconds(1.2);
    EXPECT_EQ(opacity("pus_3"), 0) << "faded in 2 s";
    EXPECT_EQ(heard(mark, ouch), 1);

    // Over the same pimple again, with the gate open: nothing.
    waitOutTheGate();
    moveTo(third);
    moveTo(third + Vec2(2.0f, 0.0f));
    EXPECT_EQ(opacity("pus_3"), 0);
    EXPECT_EQ(heard(mark, ouch), 1);
    release(third);
    // The other five stay untouched, so the treated pimple was found by its own number.
    for (int number : {1, 2, 4, 5, 6}) {
        EXPECT_FALSE(spa->isPimpleDone(number)) << number;
        EXPECT_EQ(opacity("pus_" + std::to_string(number)), 0) << number;
    }
}

TEST_F(SpaSceneTest, ThePusBoneIsNamedFromThePimplesNumberAndOtherNamesChangeNothing) {
    ASSERT_NE(enterSpa(), nullptr);
    Tool* needle = tool(3, 1);
    // Sends the report straight to the scene, without a finger, so that names can be tried which
    // the model does not have.
    logicEvent("logic_done", needle, "pimple_05");
    EXPECT_TRUE(spa->isPimpleDone(5));
    EXPECT_EQ(opacity("pus_5"), 255) << "pus_5, not pus_05";
    // Names without a usable number from 1 to 6 are ignored: none at all, 0, 7, a letter, a
    // negative one. After each, pimple 5 is still the only one done.
    for (const char* name : {"pimple", "pimple_0", "pimple_7", "pimple_x", "pimple_-2", "pimple_", ""}) {
        SCOPED_TRACE(name);
        logicEvent("logic_done", needle, name);
        for (int number = 1; number <= SpaScene::kPimpleCount; ++number) {
            EXPECT_EQ(spa->isPimpleDone(number), number == 5);
        }
    }
    // Another tool's report is no pimple.
    logicEvent("logic_done", tool(3, 2), "pimple_2");
    EXPECT_FALSE(spa->isPimpleDone(2));
    EXPECT_EQ(opacity("pus_2"), 0);
}

TEST_F(SpaSceneTest, EyeMasksOnBothEyesKeepThemShutAndComeOffOnAPageTurnButNotOnASpringBack) {
    ASSERT_NE(enterSpa(), nullptr);
    swipeTo(5);
    // The left half of the cucumber onto her left eye.
    pullTool(5, 1, kLeftEye, Vec2(-20.0f, 0.0f));
    moveTo(kLeftEye + Vec2(1.0f, 0.0f));
    EXPECT_EQ(opacity("eye_mask1_u_1"), 255);
    EXPECT_TRUE(spa->isMaskShown(1));
    EXPECT_EQ(display("eye_mask1_u_1")->getName(), "LeftEyeMask");
    // The other eye's mask does not show: its red eye goes.
    EXPECT_EQ(opacity("red_eye2"), 0);
    EXPECT_EQ(opacity("red_eye1"), 255);
    // Marked before the finger lifts, because the line belongs to the release.
    const std::size_t mark = soundMark();
    release(kLeftEye);
    // After other tools a release opens her eyes. Here the mask keeps them shut, and it does so
    // until no mask is left.
    EXPECT_TRUE(eyesShut()) << "a mask lies on her eye";
    EXPECT_EQ(
        heard(mark, {"sound/model/spa/my eyes feel so good.mp3", "sound/model/spa/feel so much better.mp3"}),
        1);

    // The right half of the gel mask onto her right eye.
    pullTool(5, 2, kRightEye, Vec2(20.0f, 0.0f));
    moveTo(kRightEye + Vec2(1.0f, 0.0f));
    release(kRightEye);
    EXPECT_TRUE(spa->isMaskShown(2));
    EXPECT_EQ(display("eye_mask1_u_2")->getName(), "RightEyeMask");
    EXPECT_TRUE(eyesShut());
    EXPECT_EQ(opacity("red_eye1"), 255);
    // The half is still a child of the tool, only at opacity 0, so giving it back is a matter of
    // opacity.
    engine::Node* takenHalf = tool(5, 1)->getChildByName("LeftEyeMask");
    ASSERT_NE(takenHalf, nullptr);
    EXPECT_EQ(takenHalf->getOpacity(), 0) << "the cucumber's left half lies on her eye";

    // A short drag on the bar springs back to page 5: nothing changes.
    dragBar(5, -30.0f);
    EXPECT_EQ(bar()->getCurPageIndex(), 5);
    EXPECT_TRUE(spa->isMaskShown(1));
    EXPECT_TRUE(spa->isMaskShown(2));
    EXPECT_TRUE(eyesShut());

    // Turning to page 6: both masks fade off, her eyes open, every mask tool has both halves again.
    dragBar(5, -300.0f);
    ASSERT_EQ(bar()->getCurPageIndex(), 6);
    // Her eyes open as soon as the page has turned, before the masks have finished fading.
    EXPECT_TRUE(eyesOpen());
    seconds(0.2);
    EXPECT_FALSE(spa->isMaskShown(1) && opacity("eye_mask1_u_1") == 255) << "fading";
    // The gel mask and the cucumber have each lost a half and the third tool none. All three are
    // checked, since the page turn resets the whole page.
    for (int index = 1; index <= 3; ++index) {
        for (const char* half : SpaScene::kMaskHalves) {
            engine::Node* node = tool(5, index)->getChildByName(half);
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->getOpacity(), 255) << index << half;
            EXPECT_TRUE(node->isVisible());
        }
    }
    seconds(0.5);
    // A mask counts as shown until its fade has ended, so this is asked only after the extra half
    // second.
    EXPECT_FALSE(spa->isMaskShown(1));
    EXPECT_FALSE(spa->isMaskShown(2));
}

TEST_F(SpaSceneTest, ATapOnAMaskedEyeGivesTheMaskBackAndSheOpensHerEyes) {
    ASSERT_NE(enterSpa(), nullptr);
    swipeTo(5);
    pullTool(5, 3, kLeftEye, Vec2(-20.0f, 0.0f));
    moveTo(kLeftEye + Vec2(1.0f, 0.0f));
    release(kLeftEye);
    ASSERT_TRUE(spa->isMaskShown(1));
    ASSERT_TRUE(eyesShut());
    EXPECT_EQ(opacity("red_eye1"), 255);
    // The tap takes the mask off at once, while its half needs up to half a second to be back on
    // the tool. Taking it off is also what clears that eye's own red, which had stayed under the
    // mask.
    tap(kLeftEye);
    EXPECT_FALSE(spa->isMaskShown(1));
    EXPECT_TRUE(eyesOpen());
    EXPECT_EQ(opacity("red_eye1"), 0) << "rested";
    seconds(0.5);
    EXPECT_EQ(tool(5, 3)->getChildByName("LeftEyeMask")->getOpacity(), 255) << "back on the tea bag";
}

TEST_F(SpaSceneTest, TheTweezersPluckWithTheirFramesAndGetTheirPictureBack) {
    ASSERT_NE(enterSpa(), nullptr);
    swipeTo(6);
    waitOutTheGate();
    Tool* tweezers = tool(6, 2);
    // The picture is remembered before the plucking starts, since the frames replace the sprite's
    // texture while they run.
    engine::Texture2D* own = tweezers->getUseSprite()->getTexture();
    const auto* cache = engine::TextureCache::getInstance();
    pullTool(6, 2, kLeftBrow);
    moveTo(kLeftBrow + Vec2(2.0f, 0.0f));
    EXPECT_EQ(opacity("brow_left"), 0) << "plucked";
    seconds(0.1);
    // A second pluck while the frames run starts them over.
    moveTo(kLeftBrow + Vec2(4.0f, 0.0f));
    seconds(0.1);
    engine::Texture2D* shown = tweezers->getUseSprite()->getTexture();
    // Either frame will do: the test is that the animation is running and not which of the two
    // pictures is up.
    EXPECT_TRUE(shown == cache->getTextureForKey("content/spa/6_2/tweezers_u1.png") ||
                shown == cache->getTextureForKey("content/spa/6_2/tweezers_u2.png"));
    // Two loops of two frames at 0.2 s last 0.8 s from the second pluck. With the 0.1 s already
    // gone, 1.0 s have passed, so the run is over.
    seconds(0.9);
    EXPECT_EQ(tweezers->getUseSprite()->getTexture(), own)
        << "two loops of 0.2 s frames, then its own picture";
    const std::size_t mark = soundMark();
    release(kLeftBrow);
    EXPECT_TRUE(contains(soundsSince(mark), "sound/model/spa/thanks for the perfect eyebrows.mp3"));
    EXPECT_TRUE(eyesOpen());
}

TEST_F(SpaSceneTest, TheFinishingToolLeavesForTheMakeUpRoomOnceOnATapAndNeverOnADrag) {
    ASSERT_NE(enterSpa(), nullptr);
    swipeTo(7);
    pullTool(7, 3, kFace);
    // Pulled out and let go over her face, the finishing tool does nothing. Only a tap on it in
    // the bar leaves the spa.
    release(kFace);
    seconds(1.0);
    EXPECT_FALSE(spa->isLeaving()) << "a drag is no tap";

    engine::LogCapture log;
    const std::size_t mark = soundMark();
    engine::Sprite* tray = spa->getTray().getTray();
    const float shown = tray->getPosition().y;
    tapTool(7, 3);
    // The second tap comes while the first is already leaving. One exit line in the log shows that
    // it did not start another change.
    tapTool(7, 3);
    EXPECT_TRUE(spa->isLeaving());
    EXPECT_TRUE(contains(soundsSince(mark), sounds::kNotificationBlip));
    EXPECT_EQ(log.count("========================>beforeExitScene"), 1);
    seconds(0.45);
    EXPECT_NEAR(tray->getPosition().y, shown - tray->getContentSize().height, 0.01f) << "down in 0.4 s";
    // The back key during the change is ignored.
    backKey();
    ASSERT_TRUE(framesUntil([this] { return builds[GameController::kMakeUpScene] > 0; }, 10.0));
    // Two more seconds after the make-up room is built, so that a second change still under way
    // would be counted.
    seconds(2.0);
    EXPECT_EQ(builds[GameController::kMakeUpScene], 1);
    EXPECT_EQ(builds[GameController::kMapScene], 0);
}

TEST_F(SpaSceneTest, TheBackKeyLeadsToTheMap) {
    ASSERT_NE(enterSpa(), nullptr);
    backKey();
    ASSERT_TRUE(framesUntil([this] { return builds[GameController::kMapScene] > 0; }, 10.0));
    EXPECT_EQ(builds[GameController::kMakeUpScene], 0);
}

TEST_F(SpaSceneTest, ACancelledToolStopsTheSoundsOnlyWhenItsLogicHasAParticle) {
    ASSERT_NE(enterSpa(), nullptr);
    struct Case {
        int page;
        int index;
        bool particle;
    };
    // The first tool has a particle on its logic and the tweezers have none. Only the first may
    // stop the sounds, and it does so once.
    for (const Case& c : {Case{1, 1, true}, Case{6, 2, false}}) {
        SCOPED_TRACE(c.page);
        if (bar()->getCurPageIndex() != c.page) {
            swipeTo(c.page);
        }
        pullTool(c.page, c.index, kAside);
        engine::ParticleSystemQuad* particle = tool(c.page, c.index)->getLogic()->getParticleSystem();
        EXPECT_EQ(particle != nullptr, c.particle);
        const std::size_t stops = stopAllCount();
        // A second finger cuts the use short.
        director->getEventDispatcher()->queueTouch(engine::TouchPhase::Began, 1, Vec2(600.0f, 900.0f));
        frames(1);
        EXPECT_EQ(stopAllCount(), stops + (c.particle ? 1u : 0u));
        if (particle) {
            EXPECT_FALSE(particle->isVisible());
        }
        // Both fingers are lifted before the next case, or its first touch would meet one that is
        // still down.
        director->getEventDispatcher()->queueTouch(engine::TouchPhase::Ended, 1, Vec2(600.0f, 900.0f));
        release(kAside);
        seconds(0.5);
    }
}

TEST_F(SpaSceneTest, TheBathsExitLeadsIntoTheSpa) {
    // The bath is left in the player's way, by a tap on its finishing tool, so the handover
    // between the two scenes is tested and not only the spa's start.
    BathScene* bath = enterCareScene<BathScene>(GameController::kBathScene, true);
    ASSERT_NE(bath, nullptr);
    bath->getToolBar()->scrollToPage(5, true);
    seconds(0.5);
    tap(centreOf(bath->getToolBar()->getTool(5, 3)->getNormalSprite()));
    // Stored in the fixture's member, which the spa helpers work on.
    spa = waitFor<SpaScene>();
    ASSERT_NE(spa, nullptr);
    EXPECT_EQ(GameController::getInstance()->getCurrentSceneType(), GameController::kSpaScene);
    EXPECT_EQ(GameController::getInstance()->getPreviousSceneType(), GameController::kBathScene);
    EXPECT_NE(spa->getModel(), nullptr);
}

// --- The base layer's decided faults ------------------------------------------------------------

// A spa layer whose model never came.
class ModellessSpaLayer : public SpaLayer {
public:
    static ModellessSpaLayer* create() { return engine::create<ModellessSpaLayer>(); }
    bool init() { return initWithFile("studio/ui/empty.json"); }
    void initModel() override {}
    void replaceModel() override {}
    void preHideModel() override {}

private:
    // The constructor is private, so that instances come from create(). The friend lets
    // engine::create reach it.
    friend struct engine::CreateAccess;
    ModellessSpaLayer() = default;
};

TEST_F(SpaSceneTest, WithoutAModelTheBoneHelpersAnswerFalseOrDoNothing) {
    engine::RefPtr<ModellessSpaLayer> layer(ModellessSpaLayer::create());
    ASSERT_NE(layer, nullptr);
    engine::LogCapture log;
    EXPECT_FALSE(layer->isBoneShow("h_eyelash"));
    layer->hideBone("h_eyelash");
    layer->showBone("h_eyelash");
    layer->changeBoneSkin("h_eyelash", std::string(kRoot) + "h_eye.png");
    // Counted before the fades, so this covers the four calls above, which leave three messages
    // between them.
    EXPECT_EQ(log.count(BathLayer::kNoModelLog), 3);
    layer->fadeBoneSkinOut("h_eyelash", 0.5f);
    layer->fadeBoneSkinIn("h_eyelash", 0.5f);
    layer->pageChange(3);
    // The page is stored even though there is neither a model nor a bar to tidy up.
    EXPECT_EQ(layer->getStoredPage(), 3);
}

// pageChange clears the page being left, which is the stored one. Going from 9 to 2 leaves page 9,
// which the bar lacks, so the foam made on page 1 stays. Going from 2 to 1 leaves page 2. Going
// from 1 to 3 at last leaves page 1, and its foam goes.
TEST_F(SpaSceneTest, AStoredPageOutsideTheBarIsSkippedAndTheNewPageStored) {
    ASSERT_NE(enterSpa(), nullptr);
    spa->SpaLayer::pageChange(9);
    EXPECT_EQ(spa->getStoredPage(), 9);
    pullTool(1, 1, kFace);
    moveTo(kFace + Vec2(10.0f, 0.0f));
    release(kFace);
    const std::size_t foam = tool(1, 1)->getLogic()->getLogicResults().size();
    ASSERT_GT(foam, 0u);
    spa->SpaLayer::pageChange(2);
    EXPECT_EQ(spa->getStoredPage(), 2);
    EXPECT_EQ(tool(1, 1)->getLogic()->getLogicResults().size(), foam) << "page 9 had nothing to clear";
    spa->SpaLayer::pageChange(1);
    spa->SpaLayer::pageChange(3);
    EXPECT_TRUE(tool(1, 1)->getLogic()->getLogicResults().empty()) << "page 1 did";
}

// The spa on a table that fills only one tool per page up to page 5: the positions the scene
// names but the table leaves empty are passed over.
class SparseSpaTableTest : public SpaSceneTest {
protected:
    // The shorter table is put in place after the normal set-up and before a test enters the spa,
    // since the bar is built from it on entry.
    void SetUp() override {
        SpaSceneTest::SetUp();
        useTrimmedPackTable(SpaScene::kToolTable, [](const std::string& line) {
            // The header line has to stay, as the columns are read by it. The comma after each tag
            // makes the match a whole first column and not just a beginning.
            for (const char* keep : {"tag,", "cleanser,", "peel,", "needle,", "mask_brush,", "cucumber,"}) {
                if (line.rfind(keep, 0) == 0) {
                    return true;
                }
            }
            return false;
        });
    }
};

TEST_F(SparseSpaTableTest, PositionsTheTableDoesNotFillArePassedOver) {
    ASSERT_NE(enterSpa(), nullptr);
    ASSERT_EQ(bar()->getPageCount(), 5);
    // An empty position answers null. Code that names fixed tools, such as the sponge at (1, 4),
    // must check for that before it uses them.
    ASSERT_EQ(tool(1, 4), nullptr);
    ASSERT_EQ(tool(5, 2), nullptr);
    // Foam with no sponge to take it.
    pullTool(1, 1, kFace);
    moveTo(kFace + Vec2(10.0f, 0.0f));
    release(kFace);
    // The foam is still made and kept by its own tool. Only the handover to the sponge is passed
    // over.
    EXPECT_GT(tool(1, 1)->getLogic()->getLogicResults().size(), 0u);
    swipeTo(5);
    pullTool(5, 1, kLeftEye, Vec2(-20.0f, 0.0f));
    moveTo(kLeftEye + Vec2(1.0f, 0.0f));
    release(kLeftEye);
    ASSERT_TRUE(spa->isMaskShown(1));
    // Turning back counts as leaving page 5 just as turning on does. Positions 2 and 3 are empty
    // there, and the cucumber must still get its half back.
    swipeTo(4);
    EXPECT_TRUE(eyesOpen());
    EXPECT_EQ(tool(5, 1)->getChildByName("LeftEyeMask")->getOpacity(), 255);
    EXPECT_FALSE(spa->isLeaving());
}

} // namespace
} // namespace scenetest
