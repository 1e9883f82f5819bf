/*
 * Launches the app into the home scene and follows it by the clock: the curtain opens, the play
 * button and the logo come in, then the characters and the logo repeat their turns. Taps and the
 * back key are tried before and after the title has entered, since the scene ignores early taps.
 * Launching through launchHome comes first in the tests, and later waits add up from that moment.
 * Some state outlives a single home scene, namely the spoken title, the news call and whose turn
 * it is among the characters, so a few tests open a second scene.
 */
#include "SceneStage.h"

#include "Classes/GameApp.h"
#include "Classes/GameSounds.h"
#include "Classes/platform/android/TVKMoreGameButton.h"
#include "engine/ui/Button.h"

namespace scenetest {
namespace {

using engine::Armature;

// In JNI notation "()I" is a method without arguments that returns an int. The recorded call is
// compared as a whole string, so class, method and signature must all match.
constexpr const char* kOpenUrl = "com/quillbranch/android_sunlitgardenpicnicfete/AppActivity.OpenUrl ()I";

// Parameterised by frame size, so layout and touch positions are tried on several screens.
class HomeSceneTest : public SceneStage {
protected:
    // Returns null if the launch ended in a different scene, which the first test asserts against.
    HomeScene* launchHome() {
        launchInto(GameController::kHomeScene);
        return runningLayer<HomeScene>();
    }
    // The curtain (0.5 s), the play button's spin (0.6 s) and "logo_in" (0.5 s) are over.
    HomeScene* launchHomeAndEnterTitle() {
        // The button's spin and the logo's entry both follow the curtain, so the longer path is
        // 0.5 + 0.6 = 1.1 s, and 1.3 s leaves a margin.
        HomeScene* home = launchHome();
        seconds(1.3);
        return home;
    }
    int countOf(const std::vector<std::string>& sounds, const std::string& path) {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), path));
    }
    // The character that plays its movement now; -1 for none, -2 for more than one.
    static int playingCharacter(HomeScene* home) {
        // The first playing character sets the index, and any further one turns it into -2, which
        // then stays. With characters 0 and 2 playing the value goes -1, 0, -2.
        int playing = -1;
        for (std::size_t i = 0; i < home->getCharacters().size(); ++i) {
            if (home->getCharacters()[i]->getAnimation()->isPlaying()) {
                playing = playing == -1 ? static_cast<int>(i) : -2;
            }
        }
        return playing;
    }
};

// The entry runs in order: the curtain's movement ends and the curtain is removed, and then the
// logo, its sound and the button's spin begin.
TEST_P(HomeSceneTest, LaunchOpensTheCurtainSpinsThePlayButtonInAndSpeaksTheTitleOnce) {
    HomeScene* home = launchHome();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(GameController::getInstance()->getCurrentSceneType(), GameController::kHomeScene);
    EXPECT_TRUE(contains(effectsPlayed(), sounds::kDown));
    EXPECT_EQ(bannerCalls("remove"), 1u);
    ASSERT_NE(home->getCurtain(), nullptr);
    // The button starts at scale 0 and is thus invisible until its spin.
    EXPECT_EQ(home->getPlayButton()->getScale(), 0.0f);
    EXPECT_TRUE(levels().empty());

    seconds(0.55); // "out" has played
    EXPECT_EQ(home->getCurtain(), nullptr);
    EXPECT_EQ(levels(), std::vector<std::string>{"dorel2.0_cover"});
    EXPECT_EQ(home->getLogo()->getAnimation()->getCurrentMovementID(), "logo_in");
    EXPECT_TRUE(contains(effectsPlayed(), HomeScene::kShowSound));
    EXPECT_FALSE(contains(effectsPlayed(), HomeScene::kTitleLine));

    seconds(0.5); // 1.05 s on stage
    EXPECT_EQ(countOf(effectsPlayed(), HomeScene::kTitleLine), 1);
    seconds(0.2); // the spin of 0.6 s is over
    // A turn to 1080 degrees from 0 is two whole turns under the engine's rotate-to rule.
    EXPECT_NEAR(home->getPlayButton()->getRotation(), 720.0f, 1e-3);
    // A range instead of an exact scale, so the check does not depend on the precise moment.
    EXPECT_GE(home->getPlayButton()->getScale(), 0.9f);
    EXPECT_LE(home->getPlayButton()->getScale(), 1.1f);
    EXPECT_EQ(java->callsTo("NewsBlast", "doNewsBlast_always").size(), 1u);
}

// The second scene is built in the same app run, so it plays the curtain again but must find the
// title and the news already done.
TEST_P(HomeSceneTest, ALaterHomeSceneOpensItsCurtainButRepeatsNeitherTitleLineNorNews) {
    launchHomeAndEnterTitle();
    const std::size_t mark = soundMark();
    director->replaceScene(HomeScene::scene());
    frames(1);
    HomeScene* second = runningLayer<HomeScene>();
    ASSERT_NE(second, nullptr);
    seconds(2.0);
    const std::vector<std::string> sounds = soundsSince(mark);
    EXPECT_TRUE(contains(sounds, sounds::kDown));
    EXPECT_EQ(second->getCurtain(), nullptr);
    EXPECT_FALSE(contains(sounds, HomeScene::kTitleLine));
    // Counts from the launch on, so 1 means that the second scene added no call.
    EXPECT_EQ(java->callsTo("NewsBlast", "doNewsBlast_always").size(), 1u);
}

// A turn comes every 3 s, seen at 1.5, 4.5 and 7.5 s, and lasts less than a second and a half. At
// 10.5 s the rotation has wrapped from character 2 to 0.
TEST_P(HomeSceneTest, CharactersTakeTurnsEveryThreeSecondsAndStopAfterOneLoop) {
    HomeScene* home = launchHome();
    ASSERT_EQ(home->getCharacters().size(), 3u);
    // Seconds on stage, and the character playing then.
    const std::vector<std::pair<double, int>> turns = {
        {0.9, -1}, {1.5, 0}, {2.5, -1}, {4.5, 1}, {5.5, -1}, {7.5, 2}, {8.5, -1}, {10.5, 0}, {11.5, -1},
    };
    double at = 0.0;
    for (const auto& [time, playing] : turns) {
        // The table holds times since the launch, so only the difference from the last one is
        // waited.
        seconds(time - at);
        at = time;
        EXPECT_EQ(playingCharacter(home), playing) << "at " << time << " s";
    }
}

// The place in the rotation is kept outside the scene: 1.5 s into the second scene character 1
// plays, where a fresh launch would show 0.
TEST_P(HomeSceneTest, ANewHomeSceneContinuesTheCharacterRotation) {
    launchHome();
    seconds(1.5); // make_model had its turn
    director->replaceScene(HomeScene::scene());
    frames(1);
    HomeScene* second = runningLayer<HomeScene>();
    ASSERT_NE(second, nullptr);
    seconds(1.5);
    EXPECT_EQ(playingCharacter(second), 1);
}

// Jumps are due at 10, 18 and 26 s, and the checks sit 0.1 s around those times. The counts are
// running totals.
TEST_P(HomeSceneTest, TheLogoJumpsEveryEightSecondsFromTenSecondsOn) {
    HomeScene* home = launchHome();
    const std::vector<std::pair<double, int>> jumps = {{9.9, 0}, {10.1, 1}, {17.9, 1}, {18.1, 2}, {26.1, 3}};
    double at = 0.0;
    for (const auto& [time, count] : jumps) {
        seconds(time - at);
        at = time;
        EXPECT_EQ(countOf(effectsPlayed(), HomeScene::kJumpSound), count) << "at " << time << " s";
    }
    EXPECT_EQ(home->getLogo()->getAnimation()->getCurrentMovementID(), "logo_click");
    seconds(0.4);
    EXPECT_EQ(home->getLogo()->getAnimation()->getCurrentMovementID(), "stand_by");
}

// The early tap is followed by 0.5 s of waiting, twice the 0.25 s from tap to jump sound, so an
// accepted tap would have been heard.
TEST_P(HomeSceneTest, TheLogoAnswersATapOnlyOnceItHasEntered) {
    HomeScene* home = launchHome();
    tap(centreOf(home->getLogo()));
    seconds(0.5);
    EXPECT_EQ(countOf(effectsPlayed(), HomeScene::kJumpSound), 0) << "before logo_in has completed";

    seconds(0.6);
    // The logo answers from its resting movement, so the test first makes sure it has got there.
    ASSERT_EQ(home->getLogo()->getAnimation()->getCurrentMovementID(), "stand_by");
    tap(centreOf(home->getLogo()));
    EXPECT_EQ(home->getLogo()->getAnimation()->getCurrentMovementID(), "logo_click");
    seconds(0.2);
    EXPECT_EQ(countOf(effectsPlayed(), HomeScene::kJumpSound), 0) << "the jump comes 0.25 s after the tap";
    seconds(0.1);
    EXPECT_EQ(countOf(effectsPlayed(), HomeScene::kJumpSound), 1);
}

TEST_P(HomeSceneTest, ThePlayButtonWorksOnlyOnceTheTitleHasEntered) {
    HomeScene* home = launchHome();
    // The button still has scale 0 here, so the tap goes to a fixed design point mapped to the
    // screen.
    const engine::Vec2 play = onScreen({320.0f, 350.0f});
    tap(play);
    EXPECT_FALSE(contains(effectsPlayed(), sounds::kButtonPlay));
    EXPECT_FALSE(GameController::getInstance()->isChangingScene());

    seconds(1.3);
    ASSERT_NE(runningLayer<HomeScene>(), nullptr);
    // The banner may have been shown before, so its calls are compared with this count and not
    // with a fixed number.
    const std::size_t shownBefore = bannerCalls("show");
    tap(centreOf(home->getPlayButton()));
    EXPECT_TRUE(contains(effectsPlayed(), sounds::kButtonPlay));
    EXPECT_TRUE(GameController::getInstance()->isChangingScene());
    frames(1);
    EXPECT_GT(bannerCalls("show"), shownBefore) << "leaving the home scene shows the banner again";
    EXPECT_NE(waitFor<ReceptionScene>(), nullptr);
    EXPECT_EQ(GameController::getInstance()->getPreviousSceneType(), GameController::kHomeScene);
}

// The two buttons leave the game by different routes: privacy through a static call on the
// activity, more games through its own interface.
TEST_P(HomeSceneTest, PrivacyAndMoreGamesButtonsReachTheJavaSide) {
    HomeScene* home = launchHomeAndEnterTitle();
    auto* privacy = home->getChildByName<engine::Button>(HomeScene::kPrivacyName);
    ASSERT_NE(privacy, nullptr);
    // At the top-right corner of the screen, 10 points in.
    const engine::Size screen = KJVisibleRect::getRealDesignSize();
    EXPECT_NEAR(privacy->getBoundingBox().getMaxX(), screen.width - 10.0f, 0.5f);
    EXPECT_NEAR(privacy->getBoundingBox().getMaxY(), screen.height - 10.0f, 0.5f);
    tap(centreOf(privacy));
    EXPECT_EQ(activity->staticCalls(), std::vector<std::string>{kOpenUrl});

    TVKMoreGameButton* more = nullptr;
    for (engine::Node* child : home->getChildren()) {
        // Found by type, keeping the first match among the children.
        more = more ? more : dynamic_cast<TVKMoreGameButton*>(child);
    }
    ASSERT_NE(more, nullptr);
    ASSERT_TRUE(more->isVisible());
    tap(centreOf(more));
    ASSERT_EQ(moreGames->shows.size(), 1u);
    EXPECT_EQ(moreGames->shows[0].type, 2);
    EXPECT_FALSE(moreGames->shows[0].withMap);
    // Still the single call from the privacy button, so the second tap opened no address.
    EXPECT_EQ(activity->staticCalls().size(), 1u);
}

// The hook replaces the real end of the app with a counter, so the test can go on after "yes". The
// two answers also play different sounds.
TEST_P(HomeSceneTest, TheBackKeyAsksBeforeEndingTheApp) {
    launchHomeAndEnterTitle();
    int ends = 0;
    director->setEndHook([&ends] { ++ends; });

    std::size_t mark = soundMark();
    backKey();
    ASSERT_NE(PopDialog::getCurrent(), nullptr);
    answer("btn_no");
    EXPECT_EQ(PopDialog::getCurrent(), nullptr);
    std::vector<std::string> sounds = soundsSince(mark);
    EXPECT_TRUE(contains(sounds, sounds::kButtonCommon));
    EXPECT_FALSE(contains(sounds, sounds::kButtonPrevious));
    EXPECT_EQ(ends, 0);
    EXPECT_NE(runningLayer<HomeScene>(), nullptr);

    mark = soundMark();
    backKey();
    answer("btn_yes");
    sounds = soundsSince(mark);
    EXPECT_TRUE(contains(sounds, sounds::kButtonPrevious));
    EXPECT_FALSE(contains(sounds, sounds::kButtonCommon));
    EXPECT_EQ(ends, 1);
}

// The loading scene covers the home scene without replacing it, so the repeating actions must
// survive being paused and resumed.
TEST_P(HomeSceneTest, CoveredByTheForegroundInterstitialItKeepsItsRepeatingAnimations) {
    HomeScene* home = launchHome();
    seconds(2.0);
    GameApp app;
    app.onEnterBackground();
    app.onEnterForeground();
    frames(2);
    ASSERT_EQ(runningLayer<HomeScene>(), nullptr) << "the loading scene covers the home scene";
    // A failed interstitial also has to let the player back in.
    java->fireInterstitial("failed");
    ASSERT_NE(waitFor<HomeScene>(), nullptr);
    // The same pointer as before, so the scene was resumed and not built anew.
    EXPECT_EQ(runningLayer<HomeScene>(), home);

    const std::size_t mark = soundMark();
    // Each limit is a little longer than its period, 3 s for the characters and 8 s for the logo,
    // so a turn must fall within it.
    EXPECT_TRUE(framesUntil([home] { return playingCharacter(home) >= 0; }, 3.5)) << "the characters go on";
    EXPECT_TRUE(framesUntil([&] { return contains(soundsSince(mark), HomeScene::kJumpSound); }, 10.0))
        << "the logo goes on";
}

} // namespace
// Runs every test above once per frame size and names the runs after the frame. Parameterised
// tests do not run without this.
INSTANTIATE_TEST_SUITE_P(Frames, HomeSceneTest, ::testing::ValuesIn(SceneStage::frameSizes()),
                         SceneStage::frameName);

} // namespace scenetest
