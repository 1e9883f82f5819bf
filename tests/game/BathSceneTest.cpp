/*
 * Plays the bath scene with touches, page swipes, logic events and time steps, then checks what
 * its bones, armatures, sounds and tool bar show. Tools are addressed by page and number, and the
 * page matters: coming to page 3 wets the hair and page 5 zooms into the head, so the tests swipe
 * there before using a tool that depends on it. Passing false to enterBath leaves the guide
 * waiting for a tap; the other tests go straight to the tools. Fades and movements take time, so
 * results are read after a wait that covers them.
 */
#include "BathStage.h"

#include "Classes/GameSounds.h"
#include "Classes/GameZOrders.h"
#include "Classes/codebase_mine/component/runtimetool/tool_effect/BubbleLogics.h"
#include "Classes/components/UILayer.h"
#include "Classes/components/runtimetool/OperateLogic.h"
#include "engine/2d/Animation.h"
#include "engine/2d/AnimationCache.h"
#include "engine/2d/actions/Animate.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/base/LogCapture.h"
#include "engine/particle/ParticleSystemQuad.h"

#include <gtest/gtest.h>

namespace scenetest {
namespace {

using engine::Vec2;

constexpr const char* kRoot = "studio/animation/bath/model/replace/";

class BathSceneTest : public BathStage {
protected:
    // The movement the armature plays or last completed.
    static std::string movementOf(engine::Armature* armature) {
        return armature->getAnimation()->getCurrentMovementID();
    }
    // The mark is taken before the action under test, so sounds from the entry or from earlier
    // steps don't count.
    bool heard(std::size_t mark, const std::string& sound) { return contains(soundsSince(mark), sound); }
};

TEST_F(BathSceneTest, TheBathIsBuiltInTheFramesOrderWithItsZOrdersAndTheGuestsSkins) {
    ASSERT_NE(enterBath(false), nullptr);
    GameController* controller = GameController::getInstance();
    EXPECT_EQ(controller->getCurrentSceneType(), GameController::kBathScene);
    EXPECT_TRUE(controller->hasExitAnimateDelegate());
    ASSERT_NE(bath->getFrame().getBar(), nullptr);
    EXPECT_EQ(controller->getCurrentUILayer(), bath->getFrame().getBar());

    ASSERT_NE(model(), nullptr);
    EXPECT_EQ(model()->getParent(), bath->getContentLayer());
    EXPECT_EQ(model()->getLocalZOrder(), BathScene::kModelZOrder);
    EXPECT_EQ(model()->getPosition(), BathScene::kModelPosition);
    ASSERT_NE(bath->getPetal(), nullptr);
    // Petals and candles share z order -2, the water lies one step below at -3, and the particles
    // and tools follow at 0 and 50.
    EXPECT_EQ(bath->getPetal()->getLocalZOrder(), -2);
    EXPECT_EQ(movementOf(bath->getPetal()), "hide");
    for (int candle = 1; candle <= 3; ++candle) {
        ASSERT_NE(bath->getCandle(candle), nullptr);
        EXPECT_EQ(bath->getCandle(candle)->getLocalZOrder(), -2);
        // Candles are numbered from 1 and the positions from 0.
        EXPECT_EQ(bath->getCandle(candle)->getPosition(), BathScene::kCandlePositions[candle - 1]);
    }
    ASSERT_NE(bath->getBathWater(), nullptr);
    EXPECT_EQ(bath->getBathWater()->getLocalZOrder(), -3);
    for (engine::ParticleSystemQuad* particle : {bath->getHotAir(), bath->getBubbles()}) {
        ASSERT_NE(particle, nullptr);
        EXPECT_EQ(particle->getParent(), bath->getContentLayer());
        EXPECT_EQ(particle->getLocalZOrder(), 0);
    }
    EXPECT_EQ(ToolManager::getInstance()->getParent(), bath->getContentLayer());
    EXPECT_EQ(ToolManager::getInstance()->getLocalZOrder(), 50);

    // The tray waits below the screen with the bar on its last page; the guide covers everything.
    engine::Sprite* tray = bath->getTray().getTray();
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray->getParent(), bath->getUILayer());
    EXPECT_FLOAT_EQ(tray->getPosition().y, -tray->getContentSize().height);
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(bar()->getParent(), tray);
    EXPECT_EQ(bar()->getPageCount(), 5);
    EXPECT_EQ(bar()->getCurPageIndex(), 5);
    EXPECT_EQ(bar()->getDots().size(), 5u);
    ASSERT_NE(bath->getFrame().getGuide(), nullptr);
    EXPECT_EQ(bath->getFrame().getGuide()->getLocalZOrder(), zorder::kTop);

    // Guest 1's skins, the shared ones, and the bones that start hidden.
    EXPECT_TRUE(shows("model1", std::string(kRoot) + "model1.png"));
    EXPECT_TRUE(shows("brow1_1", std::string(kRoot) + "brow1_1.png"));
    EXPECT_TRUE(shows("mess_hair1", std::string(kRoot) + "mess_hair1.png"));
    EXPECT_TRUE(shows("eye_2", std::string(kRoot) + "eye_2.png"));
    // Hidden here means an opacity of 0: the bones exist and carry their skins, ready to be faded
    // in.
    for (const char* hidden : {"conditioner_on_hair", "dry_hair1", "water_run1", "wet_hair1",
                               "towel_on_hair1", "h_model1", "close_eye1"}) {
        EXPECT_EQ(opacity(hidden), 0) << hidden;
    }
    EXPECT_EQ(opacity("mess_hair1"), 255);
    EXPECT_EQ(opacity("model1"), 255);
    EXPECT_TRUE(contains(effectsPlayed(), BathScene::kGuideVoice));
    EXPECT_EQ(bath->getBombIndex(), 0);
}

TEST_F(BathSceneTest, AnotherGuestWearsHerOwnSkins) {
    // Set before the bath is built, because the skins are chosen by this id on entry. The bone
    // names stay the same for each guest: model1 wears model1.png for guest 1 and model3.png for
    // guest 2.
    GameData::getInstance()->setModelId(2);
    ASSERT_NE(enterBath(false), nullptr);
    EXPECT_TRUE(shows("model1", std::string(kRoot) + "model3.png"));
    EXPECT_TRUE(shows("towel_on_hair1", std::string(kRoot) + "towel_on_hair3.png"));
    EXPECT_TRUE(shows("white_eye", std::string(kRoot) + "white_eye.png"));
}

TEST_F(BathSceneTest, TheGuideHandsOverToTheBarsLockedGlideTheButtonsAndTheTray) {
    ASSERT_NE(enterBath(false), nullptr);
    engine::Sprite* tray = bath->getTray().getTray();
    const float below = tray->getPosition().y;
    seconds(2.1);
    const std::size_t mark = soundMark();
    tap(Vec2(320.0f, 480.0f));
    // The guide's own exit runs first; the hand-over comes when it has closed.
    ASSERT_TRUE(framesUntil([this] { return !bath->getFrame().isFirstEntry(); }, 2.0));
    EXPECT_TRUE(heard(mark, sounds::kNotificationBlip));
    EXPECT_EQ(levels().back(), "dorel2.0_core_bath");
    EXPECT_TRUE(bar()->isTouchLock()) << "tools are locked while the bar glides";
    // The bar waited on page 5 and already counts as being on page 1 while the glide is still
    // running.
    EXPECT_EQ(bar()->getCurPageIndex(), 1);
    seconds(0.5);
    EXPECT_TRUE(bar()->isTouchLock());
    // The tray started at minus its own height, so rising by one height ends at y 0.
    EXPECT_NEAR(tray->getPosition().y, below + tray->getContentSize().height, 0.01f) << "risen in 0.4 s";
    // The lock outlasts the tray's rise: it still holds 0.5 s after the hand-over and is gone at
    // 1.1 s.
    seconds(0.6);
    EXPECT_FALSE(bar()->isTouchLock());
    // The glide sends no page change: no close-up, nothing recorded.
    EXPECT_EQ(bath->getCurrentPage(), 1);
    EXPECT_EQ(bath->getLastPage(), 0);
    EXPECT_FALSE(bath->isCloseUp());
    EXPECT_EQ(opacity("h_model1"), 0);

    // A second close of the guide reports the name again and nothing else.
    const std::size_t levelsBefore = levels().size();
    bath->enterAction();
    // The bar must not be locked a second time, because no new glide would come to unlock it.
    EXPECT_EQ(levels().size(), levelsBefore + 1);
    EXPECT_FALSE(bar()->isTouchLock());
}

TEST_F(BathSceneTest, TheGuideVoiceClosesTheGateForFourSecondsAndLinesMeanwhileAreDropped) {
    ASSERT_NE(enterBath(false), nullptr);
    EXPECT_FALSE(bath->getFrame().isVoiceGateOpen());
    // A refused line returns false and is dropped, not queued: it doesn't sound when the gate
    // opens.
    EXPECT_FALSE(bath->playEffect("sound/model/bath/done.mp3", 4.0f));
    // 3.9 s falls just short of the four seconds, and the 0.2 s below takes the time to 4.1 s.
    seconds(3.9);
    EXPECT_FALSE(bath->getFrame().isVoiceGateOpen());
    seconds(0.2);
    const std::size_t mark = soundMark();
    EXPECT_TRUE(bath->playEffect("sound/model/bath/done.mp3", 4.0f));
    // The line just played has closed the gate for its own 4 s, so this one is refused.
    EXPECT_FALSE(bath->playEffect("sound/model/bath/fantastic.mp3", 4.0f));
    EXPECT_EQ(soundsSince(mark), std::vector<std::string>{"sound/model/bath/done.mp3"});
}

// Each candle n has three movements: n_1 lights it, n_2 is the burning state and n_3 blows it out.
// The candle is busy during the first and the last, and the end of either frees it.
TEST_F(BathSceneTest, ACandleLightsOnceAtATimeAndBlowsOutOnTheNextTap) {
    ASSERT_NE(enterBath(), nullptr);
    for (int number = 1; number <= 3; ++number) {
        SCOPED_TRACE(number);
        engine::Armature* candle = bath->getCandle(number);
        const std::string flame = "candle" + std::to_string(number) + "_1";
        const std::string n = std::to_string(number);
        // The flame bone has no display at all while the candle is out, so null is the test for
        // unlit.
        EXPECT_EQ(display(candle, flame), nullptr) << "unlit";
        tapTool(1, number);
        EXPECT_TRUE(bath->isCandleBusy(number));
        EXPECT_EQ(movementOf(candle), n + "_1");
        tapTool(1, number);
        EXPECT_EQ(movementOf(candle), n + "_1") << "a busy candle ignores taps";
        seconds(0.5);
        EXPECT_FALSE(bath->isCandleBusy(number));
        // The end of n_1 frees the candle and starts n_2 without another tap.
        EXPECT_EQ(movementOf(candle), n + "_2");
        EXPECT_NE(display(candle, flame), nullptr) << "lit";
        tapTool(1, number);
        EXPECT_EQ(movementOf(candle), n + "_3");
        seconds(0.5);
        EXPECT_FALSE(bath->isCandleBusy(number));
        EXPECT_EQ(display(candle, flame), nullptr) << "blown out";
    }
}

TEST_F(BathSceneTest, ACandleHearsOnlyItsOwnMovements) {
    ASSERT_NE(enterBath(), nullptr);
    engine::Armature* second = bath->getCandle(2);
    // Makes the candle busy with its own lighting movement. The first play below replaces that
    // before it can end, so its completion can't free the candle.
    bath->changeCandle(2);
    // Another candle's movement, "hide" and a stray name leave the second candle busy.
    for (const char* name : {"1_1", "hide", "3_3", "2_9"}) {
        second->getAnimation()->play(name);
        seconds(0.5);
        EXPECT_TRUE(bath->isCandleBusy(2)) << name;
    }
    // The last name played was "2_9", yet the current movement is still "3_3": an unknown name
    // leaves the armature as it was.
    EXPECT_EQ(movementOf(second), "3_3");
    // The candle's own number with a known movement: its end is heard and clears the busy state.
    second->getAnimation()->play("2_3");
    seconds(0.5);
    EXPECT_FALSE(bath->isCandleBusy(2));
}

TEST_F(BathSceneTest, ThePetalsScatterWithALineAndClearOnTheNextTap) {
    ASSERT_NE(enterBath(), nullptr);
    // Without this wait the petal line would be dropped, because the guide's voice still holds the
    // gate.
    seconds(4.0); // the guide voice's gate
    engine::Armature* petal = bath->getPetal();
    const std::size_t mark = soundMark();
    tapTool(1, 4);
    EXPECT_TRUE(bath->isPetalBusy());
    EXPECT_EQ(movementOf(petal), "1_1");
    EXPECT_TRUE(heard(mark, "sound/model/bath/Wow, look at the petals.mp3"));
    tapTool(1, 4);
    EXPECT_EQ(movementOf(petal), "1_1") << "busy petals ignore taps";
    seconds(0.6);
    EXPECT_FALSE(bath->isPetalBusy());
    EXPECT_EQ(movementOf(petal), "1_2");
    // The petals stay visible in 1_2 until the next tap starts 1_3, which clears them.
    EXPECT_TRUE(BathLayer::isBoneShow(petal, BathScene::kPetalBone));
    tapTool(1, 4);
    EXPECT_EQ(movementOf(petal), "1_3");
    seconds(0.6);
    EXPECT_FALSE(bath->isPetalBusy());
    EXPECT_FALSE(BathLayer::isBoneShow(petal, BathScene::kPetalBone));
}

TEST_F(BathSceneTest, EachBathBombColoursTheWater) {
    ASSERT_NE(enterBath(), nullptr);
    swipeTo(2);
    for (int bomb = 1; bomb <= 4; ++bomb) {
        SCOPED_TRACE(bomb);
        tapTool(2, bomb);
        EXPECT_EQ(bath->getBombIndex(), bomb);
        // The change has two halves. At 0.3 s the old water is nearly gone; by 0.8 s the sprite is
        // opaque again and has the texture of the chosen bomb.
        seconds(0.3);
        EXPECT_LT(bath->getBathWater()->getOpacity(), 60) << "the old water fades out";
        seconds(0.5);
        EXPECT_EQ(bath->getBathWater()->getOpacity(), 255);
        EXPECT_EQ(bath->getBathWater()->getTexture(), bath->getBombWater(bomb)->getTexture());
    }
}

TEST_F(BathSceneTest, AShowerRunsWaterOverTheHairWithEyesClosedUntilReleasedOrCutShort) {
    ASSERT_NE(enterBath(), nullptr);
    swipeTo(3);
    // The first pass ends the shower by lifting the finger, the second by putting down another
    // finger while the first still holds the tool.
    for (bool cutShort : {false, true}) {
        SCOPED_TRACE(cutShort);
        const Vec2 head(320.0f, 700.0f);
        pullTool(3, 4, head);
        EXPECT_EQ(opacity("water_run1"), 255);
        EXPECT_EQ(opacity("close_eye1"), 255);
        auto* water = dynamic_cast<engine::Sprite*>(display("water_run1"));
        ASSERT_NE(water, nullptr);
        engine::Texture2D* first = water->getTexture();
        // The frames change every 0.2 s, so 0.25 s is enough to see the second one.
        seconds(0.25);
        EXPECT_NE(water->getTexture(), first) << "the hair-water frames run";
        if (cutShort) {
            // Touch id 1 is a second finger, away from the head. It is queued and takes effect in
            // the frame that follows.
            director->getEventDispatcher()->queueTouch(engine::TouchPhase::Began, 1, Vec2(100.0f, 800.0f));
            frames(1);
        } else {
            release(head);
        }
        EXPECT_EQ(opacity("water_run1"), 0);
        EXPECT_EQ(opacity("close_eye1"), 0);
        if (cutShort) {
            // Both fingers have to be lifted, or their touches would still be open after the pass.
            director->getEventDispatcher()->queueTouch(engine::TouchPhase::Ended, 1, Vec2(100.0f, 800.0f));
            release(head);
        }
        seconds(1.0);
        // The blinking is scheduled again: it plays within its first 3 s.
        EXPECT_TRUE(framesUntil([this] { return movementOf(model()) == "Animation1"; }, 3.1));
        model()->getAnimation()->stop();
    }
}

TEST_F(BathSceneTest, WashingFoamsTheWetHairAndTheShowerIsHandedThatFoam) {
    ASSERT_NE(enterBath(), nullptr);
    // Shampoo foams on wet hair, which page 3 brings; the second after the swipe lets the hair
    // change finish.
    swipeTo(3);
    seconds(1.0);
    Tool* shampoo = tool(3, 1);
    pullTool(3, 1, Vec2(300.0f, 760.0f));
    // Twenty moves of 4 points rub from x 260 to 336 along the hair.
    for (int step = 0; step < 20; ++step) {
        touch(engine::TouchPhase::Moved, Vec2(260.0f + 4.0f * static_cast<float>(step), 765.0f));
    }
    release(Vec2(340.0f, 765.0f));
    const std::size_t foam = shampoo->getLogic()->getLogicResults().size();
    EXPECT_GT(foam, 0u) << "bubbles on the wet hair";
    auto* shower = dynamic_cast<Logic_4*>(tool(3, 4)->getLogic());
    ASSERT_NE(shower, nullptr);
    // The shower receives the shampoo's bubbles, so it has the same number to rinse. Were they not
    // handed over, its own list would not match.
    EXPECT_EQ(shower->getLogicResults().size(), foam);
    seconds(1.0);
}

TEST_F(BathSceneTest, TheDryerHeldOverTheHairDriesItAfterOneAndAHalfSeconds) {
    ASSERT_NE(enterBath(), nullptr);
    // Page 3 comes first because the dryer needs wet hair to work on.
    swipeTo(3);
    swipeTo(4);
    bar()->scrollToPage(5, true);
    seconds(0.5);
    pullTool(5, 1, Vec2(320.0f, 700.0f));
    // 1.2 s is still short of the 1.5 s. The next 0.7 s takes the total to 1.9 s, which leaves 0.4
    // s for the dry hair to fade in.
    seconds(1.2);
    EXPECT_EQ(opacity("dry_hair1"), 0);
    seconds(0.7);
    EXPECT_EQ(opacity("dry_hair1"), 255);
    release(Vec2(320.0f, 700.0f));
}

TEST_F(BathSceneTest, PageThreeWetsTheHairAndTheDryerDriesItOnlyAfterOneAndAHalfSeconds) {
    ASSERT_NE(enterBath(), nullptr);
    swipeTo(3);
    seconds(1.0);
    // The wet hair replaces the messy hair: one is opaque and the other is at 0.
    EXPECT_EQ(opacity("wet_hair1"), 255);
    EXPECT_EQ(opacity("mess_hair1"), 0);
    swipeTo(4);
    bar()->scrollToPage(5, true);
    seconds(1.0);
    swipeTo(4); // leaving the close-up keeps her hair wet
    EXPECT_EQ(opacity("wet_hair1"), 255);
    Tool* dryer = tool(5, 1);

    // Let go after 1.4 s: the hair stays wet.
    logicEvent("logic_begin", dryer);
    // The events are sent by hand here, so the time between begin and done is exact.
    seconds(1.4);
    logicEvent("logic_done", dryer);
    // Brings the total to 2.4 s, well past 1.5 s, so a drying timer that survived logic_done would
    // show.
    seconds(1.0);
    EXPECT_EQ(opacity("wet_hair1"), 255);
    EXPECT_EQ(opacity("dry_hair1"), 0);

    // Held: dry after 1.5 s.
    logicEvent("logic_begin", dryer);
    seconds(1.6);
    // The drying is triggered at 1.5 s; this gives the fade between the two hair bones time to
    // end.
    seconds(0.6);
    EXPECT_EQ(opacity("dry_hair1"), 255);
    EXPECT_EQ(opacity("wet_hair1"), 0);
    // The use ends without the logic's word: the drying ends with it, so hair wetted later stays wet.
    bath->toolEnd(dryer);
    swipeTo(3);
    // More than twice the drying time, so a timer left over from the ended use would have dried
    // the hair by now.
    seconds(3.5);
    EXPECT_EQ(opacity("wet_hair1"), 255);
    EXPECT_EQ(opacity("dry_hair1"), 0);
}

TEST_F(BathSceneTest, TheTowelWrapsTheHairOnlyInsideItsRectAndOnlyOnce) {
    ASSERT_NE(enterBath(), nullptr);
    swipeTo(5);
    seconds(0.5);
    // The hair has not been wetted in this test, so mess_hair1 is what the towel has to hide.
    Tool* towel = tool(5, 2);
    // Outside the rect (below its bottom edge at y 487.1, the whole way): nothing.
    pullTool(5, 2, Vec2(100.0f, 450.0f));
    logicEvent("logic_move", towel);
    seconds(0.5);
    EXPECT_EQ(opacity("towel_on_hair1"), 0);
    EXPECT_EQ(opacity("mess_hair1"), 255);
    release(Vec2(100.0f, 450.0f));
    seconds(1.0);

    pullTool(5, 2, Vec2(330.0f, 760.0f));
    logicEvent("logic_move", towel);
    seconds(0.6);
    EXPECT_EQ(opacity("towel_on_hair1"), 255);
    EXPECT_EQ(opacity("mess_hair1"), 0);
    // The towel in her hand disappears when it is on her hair, and the tool's picture on the bar
    // changes to match.
    EXPECT_EQ(towel->getUseSprite()->getOpacity(), 0);
    EXPECT_EQ(towel->getSelectSprite()->getTexture(),
              engine::TextureCache::getInstance()->getTextureForKey(BathScene::kTowelSelectOn));
    // Once on, further moves do nothing.
    bath->fadeBoneSkinIn("mess_hair1", 0.0f);
    // The messy hair was brought back by hand. If the towel acted again on the next move, it would
    // hide that hair once more and the check below would fail.
    seconds(0.1);
    logicEvent("logic_move", towel);
    seconds(0.6);
    EXPECT_EQ(opacity("mess_hair1"), 255);
    release(Vec2(330.0f, 760.0f));
}

TEST_F(BathSceneTest, PageFiveZoomsIntoTheHeadAndLeavingItRestoresTheFullViewAndTheWetHair) {
    ASSERT_NE(enterBath(), nullptr);
    const Vec2 start = model()->getPosition();
    swipeTo(4);
    bar()->scrollToPage(5, true);
    seconds(0.6);
    EXPECT_TRUE(bath->isCloseUp());
    EXPECT_FLOAT_EQ(model()->getScale(), BathScene::kZoomScale);
    // The close-up scales the model and also lowers it by 45 points, so both have to be undone on
    // leaving.
    EXPECT_NEAR(model()->getPosition().y, start.y - 45.0f, 0.01f);
    // The close-up has its own head picture: h_model1 and model1 trade places, and trade back on
    // page 4.
    EXPECT_EQ(opacity("h_model1"), 255);
    EXPECT_EQ(opacity("model1"), 0);
    // The steam moves from z order 0 to -2 during the close-up; the bubbles are checked to be at 0
    // again after it.
    EXPECT_EQ(bath->getHotAir()->getLocalZOrder(), -2);
    // Gives the tool its used picture without wrapping the hair, so that leaving the page has
    // something to reset.
    tool(5, 2)->updateSelectImg(BathScene::kTowelSelectOn);

    swipeTo(4);
    seconds(0.6);
    EXPECT_FALSE(bath->isCloseUp());
    EXPECT_FLOAT_EQ(model()->getScale(), 1.0f);
    EXPECT_NEAR(model()->getPosition().y, start.y, 0.01f);
    EXPECT_EQ(opacity("model1"), 255);
    EXPECT_EQ(opacity("h_model1"), 0);
    EXPECT_EQ(opacity("wet_hair1"), 255);
    EXPECT_EQ(bath->getBubbles()->getLocalZOrder(), 0);
    EXPECT_EQ(tool(5, 2)->getSelectSprite()->getTexture(),
              engine::TextureCache::getInstance()->getTextureForKey(BathScene::kTowelSelect));
}

TEST_F(BathSceneTest, TheExitToolAsksForTheSpaOnceWithTheBlip) {
    ASSERT_NE(enterBath(), nullptr);
    swipeTo(5);
    const std::size_t mark = soundMark();
    tapTool(5, 3);
    // The second tap comes while the scene is already leaving and must not ask for the spa again.
    tapTool(5, 3);
    EXPECT_TRUE(bath->isLeaving());
    EXPECT_TRUE(heard(mark, sounds::kNotificationBlip));
    // The back key during the change is ignored too.
    backKey();
    ASSERT_TRUE(framesUntil([this] { return builds[GameController::kSpaScene] > 0; }, 10.0));
    // Extra time in which a second request would show up as a second build.
    seconds(2.0);
    EXPECT_EQ(builds[GameController::kSpaScene], 1);
    EXPECT_EQ(builds[GameController::kMapScene], 0);
}

TEST_F(BathSceneTest, TheBackKeyLeadsToTheMap) {
    ASSERT_NE(enterBath(), nullptr);
    backKey();
    ASSERT_TRUE(framesUntil([this] { return builds[GameController::kMapScene] > 0; }, 10.0));
    // The back key has its own target and must not take the exit tool's way to the spa.
    EXPECT_EQ(builds[GameController::kSpaScene], 0);
}

TEST_F(BathSceneTest, ACancelledToolWithAParticleHidesItAndStopsTheSounds) {
    ASSERT_NE(enterBath(), nullptr);
    swipeTo(3);
    Tool* shampoo = tool(3, 1);
    ASSERT_NE(shampoo->getLogic(), nullptr);
    pullTool(3, 1, Vec2(320.0f, 700.0f));
    // Read while the tool is still pulled out, since cancelling is about a particle in use.
    engine::ParticleSystemQuad* particle = shampoo->getLogic()->getParticleSystem();
    ASSERT_NE(particle, nullptr);
    // The result tells whether there was a particle to hide; the sounds are stopped in that case
    // alone, so the shower below gives false.
    EXPECT_TRUE(CareToolTray::hideCancelled(shampoo));
    EXPECT_FALSE(particle->isVisible());
    EXPECT_FALSE(CareToolTray::hideCancelled(tool(3, 4))) << "the shower has no particle: no sound stops";
    // Ends the touch that pullTool left down.
    release(Vec2(320.0f, 700.0f));
}

// --- The base layer's decided faults ------------------------------------------------------------

TEST_F(BathSceneTest, AnUnloadablePictureLeavesTheBoneAsItWas) {
    ASSERT_NE(enterBath(false), nullptr);
    engine::Node* before = display("model1");
    // Node and texture are both kept for comparison, because a skin could change its texture
    // without the display node being replaced.
    engine::Texture2D* texture = dynamic_cast<engine::Sprite*>(before)->getTexture();
    engine::LogCapture log;
    bath->changeBoneSkin("model1", "studio/animation/bath/model/replace/none.png");
    EXPECT_EQ(display("model1"), before);
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(display("model1"))->getTexture(), texture);
    // A bone whose display is no skin keeps it too.
    engine::Bone* bone = model()->getBone("eye_1");
    engine::Sprite* custom = engine::Sprite::create(std::string(kRoot) + "eye_2.png");
    ASSERT_TRUE(bone->addDisplay(custom, 0));
    // Forces the bone onto the plain sprite just added at index 0, so its current display is not a
    // skin.
    bone->changeDisplayWithIndex(0, true);
    bath->changeBoneSkin("eye_1", "none.png");
    EXPECT_EQ(display("eye_1"), custom);
    bath->changeBoneSkin("no such bone", std::string(kRoot) + "eye_2.png");
    // An unknown bone counts as shown, so a true result does not prove that the bone exists.
    EXPECT_TRUE(bath->isBoneShow("no such bone"));
}

TEST_F(BathSceneTest, AMissingAnimationGivesNoActionAndRunBoneActionIgnoresIt) {
    ASSERT_NE(enterBath(false), nullptr);
    engine::LogCapture log;
    EXPECT_EQ(BathLayer::getAnimateByKey("no such key"), nullptr);
    bath->runBoneAction("water_run1", BathLayer::getAnimateByKey("no such key"));
    // A bone is shown when its action starts. With no action it has to stay hidden, or still water
    // would be left on the hair.
    EXPECT_EQ(opacity("water_run1"), 0) << "not shown for nothing";
    engine::Animate* water = BathLayer::getAnimateByKey(BathScene::kHairWaterKey);
    ASSERT_NE(water, nullptr);
    // Three frames of 0.2 s make a round of 0.6 s.
    EXPECT_EQ(water->getAnimation()->getFrames().size(), 3u);
    EXPECT_FLOAT_EQ(water->getAnimation()->getDelayPerUnit(), 0.2f);
    EXPECT_LT(water->getAnimation()->getLoops(), 0);
}

TEST_F(BathSceneTest, APageChangeClearsOnlyARecordedPageTheBarHas) {
    ASSERT_NE(enterBath(), nullptr);
    // The same page: nothing; a recorded page outside the bar: skipped, then recorded anew.
    bath->BathLayer::pageChange(1);
    EXPECT_EQ(bath->getCurrentPage(), 1);
    // The qualified call goes to the base class version and skips the scene's own page effects.
    // The bar has five pages, so 9 doesn't exist there, but it is recorded all the same.
    bath->BathLayer::pageChange(9);
    EXPECT_EQ(bath->getCurrentPage(), 9);
    // Leaving page 9 would normally clear that page's tools. The bar has no such page, so the
    // clearing is skipped and 2 is recorded.
    bath->BathLayer::pageChange(2);
    EXPECT_EQ(bath->getCurrentPage(), 2);
}

} // namespace
} // namespace scenetest
