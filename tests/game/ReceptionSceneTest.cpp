/*
 * Plays through the reception as a user would: tap a guest to have her greet, tap her again to
 * take her to the map, or press back to go home. Each test enters by enterReception and then reads
 * the selection, the name cards, the armature movements and the sounds, all indexed by guest from
 * 0 to 3. Time matters, because a greeting blocks further taps until its voice line has played.
 * The chosen guest is stored in the shared GameData, and scene changes run through the shared
 * GameController. The suite is repeated for every frame size the stage offers.
 */
#include "Classes/GameSounds.h"
#include "SceneStage.h"

#include "engine/2d/Sprite.h"

namespace scenetest {
namespace {

using engine::Armature;

class ReceptionSceneTest : public SceneStage {
protected:
    // The previous scene type is set before the scene is built, so each test starts as if the
    // player had come from home. The one frame lets the director switch scenes before the running
    // layer is looked up.
    ReceptionScene* enterReception() {
        GameController::getInstance()->setPreviousSceneType(GameController::kHomeScene);
        director->runWithScene(ReceptionScene::scene());
        frames(1);
        return runningLayer<ReceptionScene>();
    }
    // The centre of a guest's hit sprite.
    static engine::Vec2 guestSpot(ReceptionScene* reception, int guest) {
        // The sprite that takes the taps is a child of the armature named after the guest's index,
        // so guest 1 is found under "1".
        Armature* armature = reception->getGuests()[static_cast<std::size_t>(guest)];
        return centreOf(armature->getChildByName(std::to_string(guest)));
    }
    static std::vector<bool> cardsShown(ReceptionScene* reception) {
        std::vector<bool> shown;
        for (engine::Node* card : reception->getNameCards()) {
            shown.push_back(card->isVisible());
        }
        return shown;
    }
    static std::vector<std::string> movements(ReceptionScene* reception) {
        std::vector<std::string> ids;
        for (Armature* guest : reception->getGuests()) {
            ids.push_back(guest->getAnimation()->getCurrentMovementID());
        }
        return ids;
    }
};

// Both values are set away from their defaults first; otherwise the checks for 0 and kNoItem would
// pass even if building the scene cleared nothing.
TEST_P(ReceptionSceneTest, BuildingClearsTheSharedLookAndWelcomesTheGuests) {
    GameData::getInstance()->setModelId(3);
    GameData::getInstance()->setDressTypeIndex("hair", 2);
    ReceptionScene* reception = enterReception();
    ASSERT_NE(reception, nullptr);
    EXPECT_EQ(GameData::getInstance()->getModelId(), 0);
    EXPECT_EQ(GameData::getInstance()->getDressTypeIndex("hair"), GameData::kNoItem);
    EXPECT_EQ(GameController::getInstance()->getCurrentSceneType(), GameController::kReceptionScene);
    EXPECT_EQ(GameController::getInstance()->getCurrentUILayer(), reception->getBar());
    EXPECT_TRUE(contains(effectsPlayed(), ReceptionScene::kWelcomeLine));
    EXPECT_EQ(levels(), std::vector<std::string>{"dorel2.0_noncore_reception_characterchoosing"});
    EXPECT_EQ(movements(reception), (std::vector<std::string>{"1", "1", "1", "1"}));
    EXPECT_EQ(cardsShown(reception), (std::vector<bool>{false, false, false, false}));
}

TEST_P(ReceptionSceneTest, TheFirstTapGreetsAGuestAndTapsWaitForHerGreeting) {
    ReceptionScene* reception = enterReception();
    tap(guestSpot(reception, 1));
    EXPECT_EQ(reception->getSelected(), 1);
    EXPECT_EQ(movements(reception), (std::vector<std::string>{"1", "2", "1", "1"}));
    EXPECT_EQ(cardsShown(reception), (std::vector<bool>{false, true, false, false}));
    // Right after the tap the card is visible but still almost transparent, so visibility and
    // opacity are checked apart. Full opacity is expected once the greeting is over.
    EXPECT_LT(reception->getNameCards()[1]->getOpacity(), 30) << "the card fades in";

    // The mark is taken after the first tap and before the second. The exact list further down
    // therefore also proves that the ignored tap on guest 2 made no sound.
    const std::size_t mark = soundMark();
    tap(guestSpot(reception, 2)); // during the greeting
    EXPECT_EQ(reception->getSelected(), 1);
    seconds(0.6);
    EXPECT_FALSE(contains(soundsSince(mark), "sound/model/select/Charlotte.mp3")) << "0.85 s after the tap";
    // The two waits stand on either side of the greeting's 0.85 s: after 0.6 s the line must still
    // be missing, and after 0.9 s it must have played.
    seconds(0.3);
    EXPECT_EQ(soundsSince(mark), std::vector<std::string>{"sound/model/select/Charlotte.mp3"});
    EXPECT_TRUE(reception->areTapsEnabled());
    seconds(0.2);
    EXPECT_EQ(reception->getNameCards()[1]->getOpacity(), 255);
}

TEST_P(ReceptionSceneTest, ATapOnAnotherGuestGreetsHerInstead) {
    ReceptionScene* reception = enterReception();
    tap(guestSpot(reception, 1));
    // One second outlasts the 0.85 s of the greeting; a tap sent earlier would be ignored and
    // guest 1 would stay selected.
    seconds(1.0);
    tap(guestSpot(reception, 2));
    EXPECT_EQ(reception->getSelected(), 2);
    EXPECT_EQ(cardsShown(reception), (std::vector<bool>{false, false, true, false}));
    // The guest greeted before is back in movement "1", so at most one guest is in the greeting
    // movement "2".
    EXPECT_EQ(movements(reception), (std::vector<std::string>{"1", "1", "2", "1"}));
    seconds(1.0);
    EXPECT_TRUE(contains(effectsPlayed(), "sound/model/select/Isabel.mp3"));
}

TEST_P(ReceptionSceneTest, ASecondTapConfirmsTheGuestAndOpensTheMapWithoutAnInterstitial) {
    ReceptionScene* reception = enterReception();
    tap(guestSpot(reception, 1));
    seconds(1.0);
    const std::size_t mark = soundMark();
    tap(guestSpot(reception, 1));
    const std::vector<std::string> sounds = soundsSince(mark);
    EXPECT_TRUE(contains(sounds, sounds::kButtonPrevious));
    EXPECT_TRUE(contains(sounds, ReceptionScene::kConfirmLine));
    EXPECT_TRUE(contains(sounds, sounds::kNotificationBlip)) << "the exit animation's blip";
    EXPECT_EQ(GameData::getInstance()->getModelId(), 1);
    // The change has begun and taps are off as soon as the guest is confirmed, while the map comes
    // later. A further tap in between cannot alter the choice.
    EXPECT_TRUE(GameController::getInstance()->isChangingScene());
    EXPECT_FALSE(reception->areTapsEnabled());

    ASSERT_NE(waitFor<MapScene>(), nullptr);
    EXPECT_EQ(GameController::getInstance()->getPreviousSceneType(), GameController::kReceptionScene);
    // The calls are read after the map has arrived, so an interstitial asked for at any point of
    // the change would be counted.
    EXPECT_TRUE(java->callsTo("InterstitialAdsJni", "show").empty());
}

TEST_P(ReceptionSceneTest, TheBackKeyGoesHomeWithTheBarsExitAndNoQuestion) {
    enterReception();
    seconds(1.0);
    const std::size_t mark = soundMark();
    backKey();
    EXPECT_EQ(PopDialog::getCurrent(), nullptr);
    EXPECT_TRUE(GameController::getInstance()->isChangingScene());
    EXPECT_TRUE(contains(soundsSince(mark), sounds::kNotificationBlip));
    // The change is under way but the reception is still the running layer, because the exit
    // animation comes before the switch.
    EXPECT_NE(runningLayer<ReceptionScene>(), nullptr) << "the bar slides out first";
    ASSERT_NE(waitFor<HomeScene>(), nullptr);
}

TEST_P(ReceptionSceneTest, AReceptionThatIsGoneNeitherHoldsUpNorHauntsTheNextChange) {
    HomeScene* home = nullptr;
    launchInto(GameController::kHomeScene);
    home = runningLayer<HomeScene>();
    ASSERT_NE(home, nullptr);
    {
        // This reception is built while home is on stage and is never shown. Building it alone
        // already makes it the exit animation delegate, which the next scene change would have to
        // deal with.
        engine::RefPtr<ReceptionScene> built(ReceptionScene::create());
        ASSERT_NE(built.get(), nullptr);
        EXPECT_TRUE(GameController::getInstance()->hasExitAnimateDelegate());
    }
    // Leaving the block drops the local reference, but the autorelease pool still holds the object
    // from create; the frame empties the pool and destroys it.
    frames(1); // the built reception is gone
    EXPECT_EQ(GameController::getInstance()->getCurrentUILayer(), nullptr);
    // If the change still waited for the exit animation of the destroyed reception, the map would
    // not come up within the wait below.
    GameController::getInstance()->enterScene(GameController::kMapScene, kAdsRewarded);
    EXPECT_TRUE(GameController::getInstance()->isChangingScene());
    EXPECT_NE(waitFor<MapScene>(), nullptr);
}

} // namespace
INSTANTIATE_TEST_SUITE_P(Frames, ReceptionSceneTest, ::testing::ValuesIn(SceneStage::frameSizes()),
                         SceneStage::frameName);

} // namespace scenetest
