/*
 * Plays the hidden-object scene with simulated touches and stepped game time, and checks what a
 * player would see, hear and be able to drag. Most tests call startGame, wait 1.2 s for the first
 * target to show in the bubble, then drop item copies into the strip along the bottom and step
 * past the one-second flight. Sound checks take a mark first and look only at what was played
 * after it, so the mark has to come before the action under test. HiddSceneTest runs on the
 * content pack's panel of 14 items, while HiddScenePanelTest writes a layout of its own to reach
 * small, broken or empty panels. The waits are cumulative: moving or lengthening one shifts the
 * moment of the checks that follow it.
 */
#include "HiddStage.h"

#include "Classes/GameSounds.h"
#include "Classes/components/UILayer.h"
#include "engine/2d/TransitionFade.h"
#include "engine/base/LogCapture.h"
#include "engine/base/WeakRef.h"
#include "engine/particle/ParticleSystemQuad.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutParameter.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace hiddtest {
namespace {

using engine::Sprite;
using engine::TouchPhase;
using engine::Vec2;

// Runs on the content pack with the draw hook removed, both done by HiddStage::SetUp, so a test
// can step many seconds of game time without drawing.
class HiddSceneTest : public HiddStage {
protected:
    // The margin is kept in the layout parameter, apart from getPosition, so a bag can look right
    // by position while its margin still holds another value. The bag must have a layout
    // parameter, because the result is dereferenced directly.
    static float bottomMargin(engine::Widget* bag) { return bag->getLayoutParameter()->getMargin().bottom; }
};

// A copy's name is an item number from 1 to 14 without a leading zero, followed by exactly
// "_1_move". Anything else gives -1, including "1_1", which lacks the suffix, and "1_1_move_move",
// which has text after it. The function is static, so no scene is built here.
TEST(HiddSceneNames, OnlyTheFourteenCopyNamesAreItems) {
    // Both ends of the range are tried from either side: 1 and 14 are items, 0 and 15 are not.
    const std::vector<std::pair<std::string, int>> names = {
        {"1_1_move", 1}, {"9_1_move", 9},   {"14_1_move", 14},     {"15_1_move", -1}, {"0_1_move", -1},
        {"1_1", -1},     {"01_1_move", -1}, {"1_1_move_move", -1}, {"", -1},          {"bag_1_move", -1},
    };
    for (const auto& [text, item] : names) {
        // The quotes around the text in the message keep the empty name readable when that case
        // fails.
        EXPECT_EQ(HiddScene::isHiddItem(text), item) << '"' << text << '"';
    }
}

// Checks the state between create() and the first entry, before any scene runs. The layer is built
// directly instead of through scene(), so the positions below are the starting points of the
// slide.
TEST_F(HiddSceneTest, BuiltOffTheScreenWithOneCopyPerItemAndNoSceneTypeOfItsOwn) {
    const GameController::SceneType before = GameController::getInstance()->getCurrentSceneType();
    // No running scene owns the layer in this test, so the RefPtr holds it for as long as the
    // checks need it.
    engine::RefPtr<HiddScene> game(HiddScene::create());
    ASSERT_NE(game.get(), nullptr);
    EXPECT_EQ(GameController::getInstance()->getCurrentSceneType(), before);
    EXPECT_EQ(GameController::getInstance()->getCurrentUILayer(), game->getBar());
    EXPECT_TRUE(GameController::getInstance()->hasExitAnimateDelegate());

    for (int item = 1; item <= kItemCount; ++item) {
        SCOPED_TRACE("item " + std::to_string(item));
        Sprite* copy = copyOf(game.get(), item);
        ASSERT_NE(copy, nullptr);
        // The copy is what the player drags; the widget underneath is hidden but keeps marking the
        // place the copy returns to. That is why later tests compare a copy's position with its
        // widget's.
        EXPECT_EQ(copy->getPosition(), widgetOf(game.get(), item)->getPosition());
        EXPECT_EQ(copy->getLocalZOrder(), HiddScene::kCopyZOrder);
        EXPECT_TRUE(showsItem(copy, HiddScene::kRestPicturePattern, item));
        EXPECT_FALSE(widgetOf(game.get(), item)->isVisible());
    }
    // 14 widgets, 14 copies and 2 bags make 30. A copy left behind or created twice would change
    // the sum.
    EXPECT_EQ(game->getPanel()->getChildrenCount(), 2u * kItemCount + 2u) << "items, copies and the bags";

    // Everything that slides in waits off the screen.
    EXPECT_EQ(game->getTipBubble()->getPosition(), Vec2(10.0f - 180.0f, 125.0f));
    EXPECT_EQ(game->getTipBubble()->getScale(), 0.0f);
    // The frame rests at x = 575 and waits at 700, to the right of the 640-point panel. The bubble
    // waits on the other side, at 10 - 180 = -170.
    EXPECT_EQ(game->getProgressFrame()->getPosition(), Vec2(575.0f + 60.0f + 65.0f, 740.0f));
    EXPECT_EQ(game->getBag1Origin(), Vec2(320.0f, 55.0f));
    EXPECT_EQ(game->getBag2Origin(), Vec2(320.0f, 100.0f));
    // Both bags wait 250 points below their origins, at y = -195 and y = -150. The origins already
    // hold the resting places, so they can be used before the bags have arrived.
    EXPECT_EQ(game->getBag1()->getPosition(), Vec2(320.0f, 55.0f - 250.0f));
    EXPECT_EQ(game->getBag2()->getPosition(), Vec2(320.0f, 100.0f - 250.0f));
    // The strip runs from y = -100 up to y = 250 across the panel's full width of 640, so it
    // reaches below the bottom edge. The drop cases further down test its top at 248 and 252.
    EXPECT_EQ(game->getDropZone(), engine::Rect(0.0f, -100.0f, 640.0f, 350.0f));
    EXPECT_EQ(progress(game.get()), 0.0f);
}

// The slide hangs on the end of the entry transition, not on the scene being built or added.
// Starting it earlier would spend part of the movement under the fade.
TEST_F(HiddSceneTest, EverythingSlidesInOnlyOnceTheEntryTransitionHasFinished) {
    // An empty scene runs first so that the fade has an outgoing scene to replace.
    director->runWithScene(engine::Scene::create());
    frames(1);
    engine::Scene* scene = HiddScene::scene();
    ASSERT_NE(scene, nullptr);
    auto* game = dynamic_cast<HiddScene*>(scene->getChildren().front());
    director->replaceScene(engine::TransitionFade::create(1.0f, scene));
    // At 0.9 s the one-second fade is still under way, so nothing may have moved yet, though the
    // music already plays.
    seconds(0.9);
    EXPECT_EQ(game->getTipBubble()->getPositionX(), -170.0f) << "still coming in";
    EXPECT_EQ(game->getBag1()->getPositionY(), 55.0f - 250.0f);
    EXPECT_EQ(audio()->musicPath(), HiddScene::kMusic);

    ASSERT_TRUE(framesUntil([&] { return runningLayer<HiddScene>() == game; }, 1.0));
    // Counted from the end of the transition, 0.6 s is enough for the bubble, the progress frame
    // and both bags to arrive.
    seconds(0.6);
    EXPECT_EQ(game->getTipBubble()->getPositionX(), 10.0f);
    EXPECT_EQ(game->getProgressFrame()->getPositionX(), 575.0f);
    EXPECT_EQ(game->getBag1()->getPosition(), game->getBag1Origin());
    EXPECT_EQ(game->getBag2()->getPosition(), game->getBag2Origin());
    EXPECT_EQ(bottomMargin(game->getBag1()), 0.0f) << "the margins follow the bags back up";
    EXPECT_EQ(bottomMargin(game->getBag2()), 0.0f);
    EXPECT_TRUE(levels().empty()) << "no analytics level";

    // A second entry does not slide anything again.
    game->onEnterTransitionDidFinish();
    // The same wait as for the first slide, so a second one would have had time to show up in the
    // positions.
    seconds(0.6);
    EXPECT_EQ(game->getTipBubble()->getPositionX(), 10.0f);
    EXPECT_EQ(game->getBag1()->getPosition(), game->getBag1Origin());
}

// The order must be reproducible from the clock: equal whole seconds give equal orders.
// shuffledItems repeats the same seeding and swaps independently of the scene.
TEST_F(HiddSceneTest, TheSearchOrderIsTheItemsShuffledWithTheClocksSecondsAsSeed) {
    clock().advance(0.5);
    // The seed is read before the scene exists, so the comparison relies on the scene seeding
    // itself within that same whole second.
    const long seed = clockSeconds();
    HiddScene* game = startGame();
    ASSERT_NE(game, nullptr);
    const std::vector<int> expected = shuffledItems(seed);
    EXPECT_EQ(game->getSearchOrder(), expected);

    EXPECT_EQ(shownTarget(game), nullptr) << "the bubble grows for a second first";
    seconds(1.2);
    EXPECT_EQ(targetShown(game), expected[0]);

    // A game started in another second has another order; one in the same second the same order.
    director->reset();
    // Seven seconds more gives a different whole second and therefore a different seed.
    clock().advance(7.0);
    EXPECT_EQ(startGame()->getSearchOrder(), shuffledItems(clockSeconds()));
    EXPECT_NE(shuffledItems(clockSeconds()), expected);
}

// Follows one find through its stages: the spoken line at the drop, the flight into the bag, the
// count at the end of the flight, and then the bar and the next target.
TEST_F(HiddSceneTest, ARightItemJumpsIntoTheBagThenTheBarFillsAndTheNextTargetShows) {
    HiddScene* game = startGame();
    seconds(1.2);
    const int first = game->getSearchOrder()[0];
    const int second = game->getSearchOrder()[1];
    ASSERT_EQ(targetShown(game), first);
    // A weak reference lets the test see the sprite being destroyed. A plain pointer would dangle
    // once the copy has gone into the bag.
    engine::WeakRef<Sprite> copy(copyOf(game, first));

    // Taken before the drop because the line for a right item is spoken during the drop itself.
    std::size_t mark = soundMark();
    dropItem(game, first, {kBagX, kBagY});
    EXPECT_EQ(rightLinesSince(mark), 1u);
    EXPECT_EQ(copy.get()->getLocalZOrder(), HiddScene::kHeldZOrder);

    seconds(0.5);
    // Half way through the flight the copy must still exist; the ASSERT guards the dereferences
    // after it.
    ASSERT_TRUE(copy);
    EXPECT_NEAR(copy.get()->getPositionX(), 320.0f, 0.5f);
    EXPECT_NEAR(copy.get()->getScale(), 0.5f, 1e-4f);
    EXPECT_EQ(copy.get()->getLocalZOrder(), game->getBag2()->getLocalZOrder() + 1)
        << "behind the bag's front";
    // The copy is drawn above bag 2 and below bag 1, so it appears to slip between the bag's back
    // and its front. Equal or swapped orders would show it floating before the bag.
    EXPECT_LT(copy.get()->getLocalZOrder(), game->getBag1()->getLocalZOrder());
    // The count rises when the flight ends, not at the drop, so half way through it is still 0.
    EXPECT_EQ(game->getFoundCount(), 0);

    mark = soundMark();
    seconds(0.6);
    EXPECT_FALSE(copy) << "gone into the bag";
    // The whole list is compared, so any other sound played during these 0.6 s also fails the
    // test.
    EXPECT_EQ(soundsSince(mark), std::vector<std::string>{HiddScene::kMagicSound});
    ASSERT_FALSE(game->getBag1()->getChildren().empty());
    auto* bling = dynamic_cast<engine::ParticleSystemQuad*>(game->getBag1()->getChildren().back());
    ASSERT_NE(bling, nullptr) << "sparks over the bag";
    // The position is in the bag's own coordinates, since the sparks are its child: (130, 205).
    EXPECT_EQ(bling->getPosition(), Vec2(130.0f, 55.0f + 150.0f));
    EXPECT_EQ(bling->getLocalZOrder(), HiddScene::kBlingZOrder);
    EXPECT_EQ(game->getFoundCount(), 1);
    EXPECT_FALSE(widgetOf(game, first)->isVisible()) << "a found item stays out of the picture";

    seconds(0.6);
    EXPECT_EQ(progress(game), 11.0f);
    EXPECT_EQ(targetShown(game), second);
    EXPECT_EQ(game->getTipBubble()->getChildrenCount(), 1u) << "the last target has gone";
}

TEST_F(HiddSceneTest, ADropCountsWhenTheItemsMiddleIsInTheStripAlongTheBottom) {
    // Describes one drop. dropItem picks the copy up at its middle, so `to` is also where the
    // item's middle ends up, and `last` is how the touch finishes.
    struct Case {
        const char* name;
        Vec2 to;
        TouchPhase last;
        bool found;
    };
    // The strip's top is at y = 250, so 248 counts and 252 does not. A cancelled touch is judged
    // by place just like a lifted finger: at y = 150 it is a find, at y = 500 the item goes back.
    const std::vector<Case> cases = {
        {"just inside the top of the strip", {320.0f, 248.0f}, TouchPhase::Ended, true},
        {"just above the strip", {320.0f, 252.0f}, TouchPhase::Ended, false},
        {"at the left edge, low down", {10.0f, 20.0f}, TouchPhase::Ended, true},
        {"a cancelled touch in the strip", {320.0f, 150.0f}, TouchPhase::Cancelled, true},
        {"a cancelled touch above it", {320.0f, 500.0f}, TouchPhase::Cancelled, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a fresh game, so found counts and moved copies cannot carry over from
        // the case before.
        director->reset();
        HiddScene* game = startGame();
        seconds(1.2);
        const int target = game->getSearchOrder()[0];
        const std::size_t mark = soundMark();
        dropItem(game, target, c.to, c.last);
        // Just longer than the one-second flight, so a find has been counted by the time it is
        // checked.
        seconds(1.1);
        EXPECT_EQ(game->getFoundCount(), c.found ? 1 : 0);
        EXPECT_EQ(rightLinesSince(mark), c.found ? 1u : 0u);
        if (!c.found) {
            Sprite* copy = copyOf(game, target);
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->getPosition(), widgetOf(game, target)->getPosition()) << "back in its place";
            EXPECT_TRUE(showsItem(copy, HiddScene::kRestPicturePattern, target));
            EXPECT_EQ(copy->getLocalZOrder(), HiddScene::kCopyZOrder);
            EXPECT_EQ(game->getBag1()->getPosition(), game->getBag1Origin()) << "no shake for a miss";
        }
    }
}

// A wrong item is put back at once while the bags shake. The target, the count and the bar stay as
// they were, and no line for a right item is spoken.
TEST_F(HiddSceneTest, AWrongItemInTheStripShakesBothBagsAndGoesBack) {
    HiddScene* game = startGame();
    seconds(1.2);
    const int target = game->getSearchOrder()[0];
    // The sixth item in the order cannot be the current target, because the order holds no item
    // twice.
    const int wrong = game->getSearchOrder()[5];
    const std::size_t mark = soundMark();
    dropItem(game, wrong, {kBagX, kBagY});

    Sprite* copy = copyOf(game, wrong);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getPosition(), widgetOf(game, wrong)->getPosition());
    EXPECT_TRUE(showsItem(copy, HiddScene::kRestPicturePattern, wrong));
    EXPECT_EQ(copy->getLocalZOrder(), HiddScene::kCopyZOrder);

    // Left by 20, right by 40, back by 20: each bag swings between 300 and 340 and ends at 320.
    float least1 = 320.0f, most1 = 320.0f, least2 = 320.0f, most2 = 320.0f;
    // The extremes are gathered frame by frame, since a look at the end would only find the bags
    // back at 320 and miss a shake that never happened.
    for (int frame = 0; frame < 40; ++frame) {
        frames(1);
        least1 = std::min(least1, game->getBag1()->getPositionX());
        most1 = std::max(most1, game->getBag1()->getPositionX());
        least2 = std::min(least2, game->getBag2()->getPositionX());
        most2 = std::max(most2, game->getBag2()->getPositionX());
    }
    EXPECT_NEAR(least1, 300.0f, 0.01f);
    EXPECT_NEAR(most1, 340.0f, 0.01f);
    EXPECT_NEAR(least2, 300.0f, 0.01f);
    EXPECT_NEAR(most2, 340.0f, 0.01f);
    EXPECT_NEAR(game->getBag1()->getPositionX(), 320.0f, 0.01f);
    EXPECT_NEAR(game->getBag2()->getPositionX(), 320.0f, 0.01f);
    seconds(1.0);
    EXPECT_EQ(rightLinesSince(mark), 0u);
    EXPECT_EQ(game->getFoundCount(), 0);
    EXPECT_EQ(progress(game), 0.0f);
    EXPECT_EQ(targetShown(game), target) << "the target stays";
}

// The wait for a nag restarts with each new target and stops at the first touch of an item, even
// if that item is wrong and is put straight back.
TEST_F(HiddSceneTest, TheVoiceNagsEverySevenSecondsUntilAnItemIsTouched) {
    // A sound under a search path: a nag by an absolute "/sound/..." would never be found.
    writeFile(std::string(HiddScene::kNagLines[0]), "");
    writeFile(std::string(HiddScene::kNagLines[1]), "");
    engine::FileUtils::getInstance()->addSearchPath(root.string(), false);

    // The first target comes about 1 s after the start and the nag 7 s later, so the first is due
    // near 8 s: none at 7.8 s, one at 8.3 s and a second by 15.3 s.
    std::size_t mark = soundMark();
    HiddScene* game = startGame();
    seconds(7.8);
    EXPECT_EQ(nagsSince(mark), 0u) << "the first comes 7 s after the first target";
    seconds(0.5);
    EXPECT_EQ(nagsSince(mark), 1u);
    seconds(7.0);
    EXPECT_EQ(nagsSince(mark), 2u);
    for (const auto& call : audio()->callsOfKind(engine::RecordingAudioBackend::CallKind::PlayEffect)) {
        if (call.path == HiddScene::kNagLines[0] || call.path == HiddScene::kNagLines[1]) {
            // A full path is filled in when the file is found, so an empty one means the sound was
            // requested under a path that leads nowhere.
            EXPECT_FALSE(call.fullPath.empty()) << call.path << " was not found";
        }
    }

    // Touching an item and putting it back stops the nag until the next target.
    const int wrong = game->getSearchOrder()[3];
    // Pressed and lifted on the spot, outside the strip, so this touch is neither a find nor a
    // wrong drop and nothing but the touch can stop the nag.
    touch(TouchPhase::Began, centreOf(copyOf(game, wrong)));
    touch(TouchPhase::Ended, centreOf(copyOf(game, wrong)));
    mark = soundMark();
    // Long enough for two nags at the 7 s interval, so silence shows that the timer has stopped,
    // not merely started over.
    seconds(20.0);
    EXPECT_EQ(nagsSince(mark), 0u);

    // The next target comes at the end of the find's one-second flight, the nag 7 s later.
    mark = soundMark();
    dropItem(game, targetShown(game), {kBagX, kBagY});
    seconds(7.7);
    EXPECT_EQ(nagsSince(mark), 0u);
    seconds(0.5);
    EXPECT_EQ(nagsSince(mark), 1u) << "the next target brings it back";
}

// The bar moves 11 per find for eight finds, and the ninth sets it to 100 instead of 99. The
// ending then runs by itself, and each wait below lands after one of its stages.
TEST_F(HiddSceneTest, NineFindsFillTheBarStepByStepThenTheBagsFlyAndTheDialogOpens) {
    HiddScene* game = startGame();
    seconds(1.2);
    const std::vector<float> steps = {11, 22, 33, 44, 55, 66, 77, 88};
    for (float step : steps) {
        // findShownTarget waits 1.6 s, enough for the flight, the bar and the next target, so the
        // next round can read that target from the bubble.
        findShownTarget(game);
        EXPECT_EQ(progress(game), step);
    }
    const std::vector<int> order = game->getSearchOrder();
    // The places are noted before the last drop, because the ending moves the bags and the checks
    // need the distance from where they started.
    const Vec2 bag1 = game->getBag1()->getPosition();
    const Vec2 bag2 = game->getBag2()->getPosition();

    std::size_t mark = soundMark();
    dropItem(game, order[8], {kBagX, kBagY});
    seconds(1.1);
    EXPECT_EQ(game->getFoundCount(), 9);
    seconds(0.5);
    EXPECT_EQ(progress(game), 100.0f);
    EXPECT_EQ(game->getTipBubble()->getScale(), 0.0f) << "the bubble closes";
    EXPECT_EQ(game->getTipBubble()->getChildrenCount(), 0u);
    EXPECT_TRUE(contains(soundsSince(mark), HiddScene::kThanksLine));

    // The bags fly to the middle of the panel together, then the front closes over.
    seconds(0.55);
    // With bag 2 at (320, 100) the shift d is (0, 380). Bag 1 takes the same shift from y = 55 to
    // 435 and then rises another 40 to 475, which closes the front over the back.
    const Vec2 d = Vec2(320.0f, 480.0f) - bag2;
    EXPECT_EQ(game->getBag2()->getPosition(), Vec2(320.0f, 480.0f));
    seconds(0.5);
    EXPECT_NEAR(game->getBag1()->getPositionX(), (bag1 + d).x, 0.01f);
    EXPECT_NEAR(game->getBag1()->getPositionY(), (bag1 + d).y + 40.0f, 0.01f);
    // The dialog must wait until the bags have finished and vanished; here they are still showing.
    EXPECT_EQ(game->getDoneDialog(), nullptr);

    mark = soundMark();
    seconds(1.05);
    EXPECT_FALSE(game->getBag1()->isVisible());
    EXPECT_FALSE(game->getBag2()->isVisible());
    engine::Widget* dialog = game->getDoneDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), game->getUILayer());
    EXPECT_EQ(dialog->getLocalZOrder(), 65534);
    EXPECT_EQ(soundsSince(mark), std::vector<std::string>{HiddScene::kBigStarsSound});
    engine::Widget* rays = engine::Helper::seekWidgetByName(dialog, HiddScene::kPopRaysName);
    ASSERT_NE(rays, nullptr);
    // The rays already turn when the dialog is first seen, so the check uses the difference: 0.75
    // s of a 3 s turn is 90 degrees.
    const float turned = rays->getRotation();
    seconds(0.75);
    EXPECT_NEAR(rays->getRotation() - turned, 90.0f, 0.5f) << "a full turn every 3 s";

    mark = soundMark();
    // Longer than the 7 s interval, so a nag timer left running after the last find would be
    // heard.
    seconds(10.0);
    EXPECT_EQ(nagsSince(mark), 0u) << "no nag once the game is over";
}

// Replay keeps the scene and resets it. Found items lost their copies in the bag and get new ones,
// while the other five keep the sprites they had.
TEST_F(HiddSceneTest, ReplayingShufflesAgainAndBringsBackOnlyTheNineFoundItems) {
    HiddScene* game = startGame();
    seconds(1.2);
    const std::vector<int> first = game->getSearchOrder();
    for (int find = 0; find < 9; ++find) {
        findShownTarget(game);
    }
    // Holds the copies of the five items at positions 9 to 13 of the order. Weak references turn
    // null if a sprite is destroyed, so a new sprite cannot pass for the old one even at the same
    // address.
    std::map<int, engine::WeakRef<Sprite>> notFound;
    for (std::size_t i = 9; i < first.size(); ++i) {
        notFound[first[i]] = copyOf(game, first[i]);
    }
    // The last find has already waited 1.6 s, so this brings the ending well past the moment the
    // dialog opens.
    seconds(3.0);
    engine::Widget* dialog = game->getDoneDialog();
    ASSERT_NE(dialog, nullptr);
    engine::WeakRef<engine::Widget> closed(dialog);

    // Read before the tap, because the tap itself starts the new game and seeds its shuffle.
    const long seed = clockSeconds();
    tap(centreOf(engine::Helper::seekWidgetByName(dialog, HiddScene::kResetButtonName)));
    EXPECT_FALSE(closed) << "the dialog goes";
    EXPECT_EQ(game->getDoneDialog(), nullptr);
    EXPECT_EQ(game->getSearchOrder(), shuffledItems(seed));
    EXPECT_NE(game->getSearchOrder(), first);
    EXPECT_EQ(game->getFoundCount(), 0);
    EXPECT_EQ(progress(game), 0.0f);
    EXPECT_TRUE(game->getBag1()->isVisible());
    EXPECT_TRUE(game->getBag2()->isVisible());
    EXPECT_EQ(game->getBag1()->getPosition(), game->getBag1Origin());
    EXPECT_EQ(game->getBag2()->getPosition(), game->getBag2Origin());

    for (int item = 1; item <= kItemCount; ++item) {
        SCOPED_TRACE("item " + std::to_string(item));
        Sprite* copy = copyOf(game, item);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getPosition(), widgetOf(game, item)->getPosition());
        if (notFound.count(item)) {
            EXPECT_EQ(notFound[item].get(), copy) << "an item never found keeps its copy";
        }
    }
    // Again 30 children: replacing the nine missing copies must not leave duplicates of the five
    // that stayed.
    EXPECT_EQ(game->getPanel()->getChildrenCount(), 2u * kItemCount + 2u);

    seconds(1.2);
    EXPECT_EQ(targetShown(game), game->getSearchOrder()[0]);
    findShownTarget(game);
    EXPECT_EQ(progress(game), 11.0f) << "the second game plays like the first";
}

// The scene change starts at the tap, but the layer first slides its parts out, so the map arrives
// later and has to be waited for.
TEST_F(HiddSceneTest, TheDialogsMapButtonLeavesForTheMapAfterTheExitSlide) {
    HiddScene* game = startGame();
    seconds(1.2);
    for (int find = 0; find < 9; ++find) {
        findShownTarget(game);
    }
    seconds(3.0);
    ASSERT_NE(game->getDoneDialog(), nullptr);
    const std::size_t mark = soundMark();
    tap(centreOf(engine::Helper::seekWidgetByName(game->getDoneDialog(), HiddScene::kMapButtonName)));
    EXPECT_TRUE(GameController::getInstance()->isChangingScene());
    EXPECT_TRUE(contains(soundsSince(mark), sounds::kNotificationBlip));
    seconds(0.3);
    // Checked during the slide, while the game layer is still there to be read.
    EXPECT_LT(game->getTipBubble()->getPositionX(), 10.0f) << "sliding out";
    EXPECT_NE(waitFor<MapScene>(), nullptr);
}

// Uses the same way out as the dialog's button, but in the middle of a game with nothing found
// yet.
TEST_F(HiddSceneTest, TheBackKeyLeavesForTheMap) {
    startGame();
    seconds(1.0);
    backKey();
    EXPECT_TRUE(GameController::getInstance()->isChangingScene());
    EXPECT_NE(waitFor<MapScene>(), nullptr);
}

// Once dropped as a find, a copy must ignore further touches. If it could be grabbed again, it
// might be pulled out of its flight or counted twice.
TEST_F(HiddSceneTest, AFoundItemAnswersNoTouchDuringItsFlight) {
    HiddScene* game = startGame();
    seconds(1.2);
    const int target = game->getSearchOrder()[0];
    engine::WeakRef<Sprite> copy(copyOf(game, target));
    const std::size_t mark = soundMark();
    dropItem(game, target, {kBagX, kBagY});
    seconds(0.2);
    // Grabbed mid-flight and dragged away: the flight goes on regardless.
    drag(centreOf(copy.get()), {320.0f, 700.0f});
    // The copy has to be alive here, or the low position would prove nothing about the finger.
    ASSERT_TRUE(copy);
    EXPECT_LT(copy.get()->getPositionY(), 250.0f) << "it did not follow the finger";
    seconds(0.9);
    EXPECT_FALSE(copy);
    EXPECT_EQ(game->getFoundCount(), 1);
    // One spoken line and one count show that the second drag was not taken as another drop in the
    // strip.
    EXPECT_EQ(rightLinesSince(mark), 1u);
}

// Covers the gap between the last find and the dialog, when the five items not asked for can still
// be dragged. The strip must then treat them as misplaced and leave the count at 9.
TEST_F(HiddSceneTest, AnItemDroppedInTheStripOnceTheGameIsOverOnlyGoesBack) {
    HiddScene* game = startGame();
    seconds(1.2);
    for (int find = 0; find < 9; ++find) {
        findShownTarget(game);
    }
    // Position 9 is the first place in the order after the nine targets, so its copy is still in
    // the picture.
    const int spare = game->getSearchOrder()[9];
    const std::size_t mark = soundMark();
    dropItem(game, spare, {kBagX, kBagY});
    EXPECT_EQ(copyOf(game, spare)->getPosition(), widgetOf(game, spare)->getPosition());
    EXPECT_EQ(rightLinesSince(mark), 0u);
    EXPECT_EQ(game->getFoundCount(), 9) << "never counted past the game";
    seconds(3.0);
    EXPECT_NE(game->getDoneDialog(), nullptr) << "the ending goes on";
}

// Panels of other sizes: the layout is the test's own, the pictures the pack's.
class HiddScenePanelTest : public HiddStage {
protected:
    // Calls SceneStage::SetUp directly and skips HiddStage's, which would make the pack the asset
    // root. Here the test's own folder is the root and the pack a search path behind it, so a file
    // written by a test is found before the pack's file of the same name.
    void SetUp() override {
        SceneStage::SetUp();
        engine::FileUtils::getInstance()->setAssetRoot(root.string());
        engine::FileUtils::getInstance()->addSearchPath(ContentPackPaths::kAssetRoot, false);
        engine::FileUtils::getInstance()->addSearchPath(
            std::string(ContentPackPaths::kAssetRoot) + "/content/", false);
    }
    // A panel with the items 1..count side by side above the strip, and the bags unless left out.
    void writePanel(int count, bool bags = true) {
        std::string children;
        // Item n stands at x = 40n and y = 600, for example item 3 at x = 120, well above the
        // strip's top at 250.
        for (int item = 1; item <= count; ++item) {
            children += R"({ "kind": "ImageView", "name": ")" + std::to_string(item) +
                        R"(_1", "position": [)" + std::to_string(40 * item) +
                        R"(, 600], "image": "studio/ui/studio_ui/hidd/stuff/)" + std::to_string(item) +
                        R"(_1.png" }, )";
        }
        if (bags) {
            children +=
                R"({ "kind": "ImageView", "name": "bag_2", "z": 1, "image": "studio/ui/studio_ui/hidd/bag_2.png",
                             "layoutParameter": { "align": "bottomCenter" } },
                           { "kind": "ImageView", "name": "bag_1", "z": 3, "image": "studio/ui/studio_ui/hidd/bag_1.png",
                             "layoutParameter": { "align": "bottomCenter" } }, )";
        }
        // The entries before it end in a comma, so this last widget closes the list and keeps the
        // JSON valid, also with no items and no bags. Its name matches no item.
        children += R"({ "kind": "Widget", "name": "spare" })";
        writeFile(HiddScene::kLayoutFile, R"({ "version": 1, "root": { "kind": "Layout", "name": "root",
            "size": [640, 960], "touchEnabled": false, "children": [ { "kind": "Layout", "name": "hidd_abs_02",
            "size": [640, 960], "layoutType": "relative", "touchEnabled": false, "children": [ )" +
                                              children + " ] } ] } }");
    }
};

// The number of finds is capped by the number of items. With three the bar goes 11, 22 and then
// straight to 100, because the last find fills it whatever the count.
TEST_F(HiddScenePanelTest, APanelOfFewerThanNineItemsEndsAfterAllOfThemAreFound) {
    writePanel(3);
    engine::LogCapture log;
    HiddScene* game = startGame();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(log.contains("the panel holds 3 items; a game ends after 3 finds"));
    EXPECT_EQ(game->getSearchOrder().size(), 3u);
    seconds(1.2);
    findShownTarget(game);
    EXPECT_EQ(progress(game), 11.0f);
    findShownTarget(game);
    EXPECT_EQ(progress(game), 22.0f);
    findShownTarget(game);
    EXPECT_EQ(progress(game), 100.0f);
    // 0 means that no item's picture is in the bubble: the game has ended and asks for nothing
    // more.
    EXPECT_EQ(targetShown(game), 0);
    seconds(3.0);
    EXPECT_NE(game->getDoneDialog(), nullptr);
}

// An item without a readable picture gets no copy and must be dropped from the search order too,
// or the game would ask for something that cannot be dragged and could not end.
TEST_F(HiddScenePanelTest, AnItemWhosePictureCannotBeReadIsLeftOutOfTheGame) {
    writePanel(3);
    // Found at the root before the pack: a picture that does not decode.
    writeFile(name(HiddScene::kRestPicturePattern, 2), "not a picture");
    engine::LogCapture log;
    HiddScene* game = startGame();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(log.contains("item 2 has no picture"));
    EXPECT_EQ(copyOf(game, 2), nullptr);
    std::vector<int> order = game->getSearchOrder();
    // The order is shuffled, so it is sorted before the comparison with the two items that remain.
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int>{1, 3})) << "never a target nobody can drag";
    seconds(1.2);
    findShownTarget(game);
    findShownTarget(game);
    // With two items left, the second find is already the last one and fills the bar.
    EXPECT_EQ(progress(game), 100.0f);
}

// An empty panel still builds a scene, but it never shows a target. Without one no nag is started,
// and having nothing to find must not count as having found everything.
TEST_F(HiddScenePanelTest, APanelWithoutItemsShowsNoTargetAndNeverNags) {
    writePanel(0);
    engine::LogCapture log;
    HiddScene* game = startGame();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(log.contains("the panel holds 0 items"));
    EXPECT_TRUE(game->getSearchOrder().empty());
    const std::size_t mark = soundMark();
    // Past the 8 s at which the first nag would come in a normal game.
    seconds(10.0);
    EXPECT_EQ(shownTarget(game), nullptr);
    EXPECT_EQ(nagsSince(mark), 0u);
    EXPECT_EQ(game->getDoneDialog(), nullptr);
}

// The scene needs both bags, so without them building fails as a whole instead of leaving a
// half-made layer. The controller must then hold neither an exit delegate nor a UI layer.
TEST_F(HiddScenePanelTest, ALayoutWithoutItsBagsBuildsNoScene) {
    writePanel(9, false);
    engine::LogCapture log;
    // scene() is called directly because startGame would hand the null result on to the director.
    EXPECT_EQ(HiddScene::scene(), nullptr);
    EXPECT_TRUE(log.contains("lacks the panel hidd_abs_02 or its bags"));
    EXPECT_FALSE(GameController::getInstance()->hasExitAnimateDelegate()) << "the controller was not told";
    EXPECT_EQ(GameController::getInstance()->getCurrentUILayer(), nullptr);
}

} // namespace
} // namespace hiddtest
