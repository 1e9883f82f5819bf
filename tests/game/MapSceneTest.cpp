/*
 * Runs the map scene on a simulated director, clock, touch input and sound recorder, and checks
 * its first-visit pan, tap rules, zoom, exit question and use of shared caches. A map reads static
 * state (_isFirst, _handHintPending, _vScrollOffset) and the controller's previous scene type
 * while it is built, so tests put these in place before entering it. Taps are then aimed at a
 * destination's current world position, and the results are read from the screen lock, the
 * recorded sounds, the scroll container and the controller's scene change. The tests repeat for
 * several frame sizes, so the strip's right end is computed from the design width.
 */
#include "SceneStage.h"

#include "Classes/GameApp.h"
#include "Classes/GameSounds.h"
#include "Classes/LoadingLayer.h"
#include "Classes/codebase_mine/component/cyclescrollview/CycleScrollView.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/WeakRef.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/ScrollViewNode.h"

#include <algorithm>
#include <cmath>

namespace scenetest {
namespace {

using engine::Armature;
using engine::Vec2;

// These rows index both MapScene::kModels and getDestinations(), which must keep the same order:
// the helpers take the offset and voice from one and the tap position from the other.
constexpr int kDoorRow = 0;
constexpr int kBathRow = 1;
constexpr int kCakeRow = 2;
constexpr int kMakeUpRow = 3;
constexpr int kExitRow = 6;

class MapSceneTest : public SceneStage {
protected:
    // The texture cache is a singleton, so a budget of 0 set by one test would carry over into the
    // next. It is put back here even when an ASSERT ended the test early.
    void TearDown() override {
        engine::TextureCache::getInstance()->setUnusedTextureBudget(
            engine::TextureCache::kDefaultUnusedTextureBudget);
        SceneStage::TearDown();
    }

    // The pictures decoded by each build of the map on the way map, reception, map, with the
    // texture cache's budget for unused pictures as given.
    std::vector<std::size_t> mapDecodesAroundTheReception(std::size_t unusedTextureBudget) {
        engine::TextureCache* cache = engine::TextureCache::getInstance();
        // With the cache emptied, the first build has to decode what it uses, which gives the
        // later build a real count to be compared with.
        cache->removeAllTextures();
        cache->setUnusedTextureBudget(unusedTextureBudget);
        std::vector<std::size_t> loadsPerBuild;
        GameController* controller = GameController::getInstance();
        // Replacing the map's factory measures both builds, the one asked for directly and the one
        // made by enterScene. The difference taken around scene() counts pictures decoded during
        // the build and leaves out what later frames load.
        controller->setSceneFactory(GameController::kMapScene, [&loadsPerBuild, cache] {
            const std::size_t before = cache->getPictureLoadCount();
            engine::Scene* scene = MapScene::scene();
            loadsPerBuild.push_back(cache->getPictureLoadCount() - before);
            return scene;
        });
        controller->setPreviousSceneType(GameController::kReceptionScene);
        director->runWithScene(controller->getSceneById(GameController::kMapScene));
        seconds(1.0);
        controller->enterScene(GameController::kReceptionScene, kAdsRewarded);
        // EXPECT is used because an ASSERT cannot return from a function that yields a value.
        // Callers check that two counts came back before reading the second.
        EXPECT_NE(waitFor<ReceptionScene>(), nullptr);
        seconds(1.0);
        controller->enterScene(GameController::kMapScene, kAdsRewarded);
        EXPECT_NE(waitFor<MapScene>(), nullptr);
        return loadsPerBuild;
    }
    // A map built after the given scene, as the scene table builds it.
    MapScene* enterMapFrom(GameController::SceneType previous) {
        // The previous type has to be set before scene() runs, since the map chooses its starting
        // offset while it is being created.
        GameController::getInstance()->setPreviousSceneType(previous);
        director->runWithScene(MapScene::scene());
        frames(1);
        return runningLayer<MapScene>();
    }
    // A later visit (no first-visit pan) that shows a destination: the strip at its return offset.
    MapScene* enterMapShowing(int row) {
        // Left set, these flags would start the pan, whose lock refuses touches, and bring in the
        // hand. Clearing them lets a test tap straight away.
        MapScene::_isFirst = false;
        MapScene::_handHintPending = false;
        // Coming from the reception keeps the saved offset, so writing the row's own return offset
        // here is what brings that destination onto the screen.
        MapScene::_vScrollOffset = MapScene::kModels[static_cast<std::size_t>(row)].returnOffset;
        return enterMapFrom(GameController::kReceptionScene);
    }
    static Vec2 offsetOf(MapScene* map) { return map->getScroller()->getScrollView()->getContentOffset(); }
    // The strip's offset when its right end meets the right edge of the screen.
    static Vec2 rightEnd() { return Vec2(KJVisibleRect::getRealDesignSize().width - 3072.0f, 0.0f); }
    // The middle of a destination's event picture, in world points.
    static Vec2 spotOf(MapScene* map, int row) {
        // The point follows the strip's scroll and zoom, so it has to be asked for just before it
        // is used; a spot kept across a scroll no longer lies on the destination.
        Armature* destination = map->getDestinations()[static_cast<std::size_t>(row)];
        return destination->convertToWorldSpace(Vec2::ZERO);
    }
    // The lock is looked up on the running scene, not on the map layer. If another scene covers
    // the map, the answer is about that scene, and with no scene running it is false.
    bool locked() const {
        engine::Scene* running = director->getRunningScene();
        return running && running->getChildByTag(NodeHelper::kScreenLockTag) != nullptr;
    }
    // Steps are offsets from the last position, not from the start, and the finger lifts where
    // they add up to. Steps of 40, -20 and -20 therefore lift exactly on the starting point.
    void drag(Vec2 from, const std::vector<Vec2>& steps) {
        touch(engine::TouchPhase::Began, from);
        for (const Vec2& step : steps) {
            from = from + step;
            touch(engine::TouchPhase::Moved, from);
        }
        touch(engine::TouchPhase::Ended, from);
    }
    static std::string voiceOf(int row) {
        return std::string(MapScene::kVoiceFolder) +
               MapScene::kModels[static_cast<std::size_t>(row)].voiceFile;
    }
};

TEST_P(MapSceneTest, TheFirstMapOfARunPansLockedForSevenSecondsThenPointsAtTheBath) {
    MapScene* map = enterMapFrom(GameController::kReceptionScene);
    const double start = now();
    // Runs the clock up to a moment counted from the start, so time already used by frames and
    // taps does not add up. If 3.2 seconds have passed, until(6.9) runs the remaining 3.7.
    const auto until = [&](double onStage) { seconds(onStage - (now() - start)); };
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(GameController::getInstance()->getCurrentSceneType(), GameController::kMapScene);
    EXPECT_EQ(GameController::getInstance()->getCurrentUILayer(), map->getBar());
    EXPECT_EQ(offsetOf(map), rightEnd()) << "the right end of the strip";
    EXPECT_EQ(levels(), std::vector<std::string>{"dorel2.0_map"});
    ASSERT_NE(map->getHandHint(), nullptr);
    EXPECT_EQ(map->getHandHint()->getParent(), map->getDestinations()[kBathRow]);
    EXPECT_FALSE(map->getHandHint()->isVisible());

    frames(1);
    EXPECT_TRUE(locked());
    EXPECT_TRUE(contains(effectsPlayed(), MapScene::kGuideLine));

    until(3.0);
    // The mark comes after the guide line has begun, so an empty list below means that the taps
    // themselves made no sound.
    const std::size_t mark = soundMark();
    // Which destinations are in view depends on how far the pan has come, so every row is asked
    // and those within the 640 point width are tapped. The spot is taken anew for each row because
    // the strip is moving.
    for (std::size_t row = 0; row < MapScene::kModels.size(); ++row) {
        const Vec2 spot = spotOf(map, static_cast<int>(row));
        if (spot.x > 0.0f && spot.x < 640.0f) {
            tap(spot);
        }
    }
    EXPECT_TRUE(soundsSince(mark).empty()) << "the pan refuses touches";
    EXPECT_FALSE(GameController::getInstance()->isChangingScene());

    // The checks at 6.9 and 7.1 seconds stand on either side of the pan's end at 7, leaving a
    // tenth of a second for frame rounding.
    until(6.9);
    EXPECT_TRUE(locked());
    EXPECT_FALSE(map->getHandHint()->isVisible());
    until(7.1);
    EXPECT_FALSE(locked());
    EXPECT_TRUE(map->getHandHint()->isVisible());
    EXPECT_EQ(offsetOf(map), Vec2::ZERO) << "the left end of the strip";
    EXPECT_FALSE(MapScene::_isFirst);
    // The saved offset is the right end, where the pan began, although the strip itself now stands
    // at 0.
    EXPECT_EQ(MapScene::_vScrollOffset, rightEnd());
}

TEST_P(MapSceneTest, ALaterGameInTheSameRunHasNoPanNoGuideAndNoHand) {
    MapScene::_isFirst = false;
    MapScene::_handHintPending = false;
    MapScene::_vScrollOffset = Vec2(-486.63f, 0.0f);
    MapScene* map = enterMapFrom(GameController::kReceptionScene);
    seconds(1.0);
    EXPECT_EQ(offsetOf(map), Vec2(-486.63f, 0.0f));
    EXPECT_FALSE(locked());
    EXPECT_FALSE(contains(effectsPlayed(), MapScene::kGuideLine));
    // Without a pending hint the hand is not created at all, unlike the first visit, where it
    // exists but stays hidden until the pan ends. Code using getHandHint() must allow for null.
    EXPECT_EQ(map->getHandHint(), nullptr);
}

TEST_P(MapSceneTest, TheStripShowsTheDestinationOfTheSceneThePlayerCameFrom) {
    // This value matches no fixed offset in the table, so the result tells whether the map kept
    // the saved position or used the one of the scene just left.
    const Vec2 saved(-1234.0f, 0.0f);
    const std::vector<std::pair<GameController::SceneType, Vec2>> returns = {
        {GameController::kHomeScene, saved},
        {GameController::kReceptionScene, saved},
        {GameController::kMapScene, saved},
        {GameController::kNone, saved},
        {GameController::kBathScene, {0.0f, 0.0f}},
        {GameController::kSpaScene, {-1279.28f, 0.0f}},
        {GameController::kMakeUpScene, {-486.63f, 0.0f}},
        {GameController::kDressUpScene, {-889.92f, 0.0f}},
        {GameController::kPhotoScene, {-2186.8f, 0.0f}},
        {GameController::kPhotoSecondScene, {-1525.88f, 0.0f}},
        {GameController::kCakeScene, {-91.34f, 0.0f}},
        {GameController::kTableScene, {-1899.76f, 0.0f}},
    };
    // A first visit would begin at the right end whatever the previous scene was.
    MapScene::_isFirst = false;
    for (const auto& [previous, offset] : returns) {
        // Written again on each turn so that nothing an earlier map stored can reach the next row
        // of the table.
        MapScene::_vScrollOffset = saved;
        GameController::getInstance()->setPreviousSceneType(previous);
        // No scene is run here: the offset is already right when create() returns. The RefPtr
        // keeps the map for this turn and lets it go before the next one is made.
        engine::RefPtr<MapScene> map(MapScene::create());
        ASSERT_NE(map.get(), nullptr);
        // A wide screen shows more of the strip, which never scrolls past its right end.
        EXPECT_EQ(offsetOf(map.get()), Vec2(std::max(offset.x, rightEnd().x), 0.0f))
            << "after scene type " << previous;
    }
}

TEST_P(MapSceneTest, OnlyAFingerThatNeverStepsMoreThanFivePointsSidewaysOpensADestination) {
    struct Case {
        const char* name;
        std::vector<Vec2> steps;
        bool opens;
    };
    // The limit applies to the sideways part of a single move, not to the total or to the final
    // distance. One step of 6 spoils the tap even though the finger comes back, while two steps of
    // 5 reach 10 points away and still open. Vertical movement does not count.
    const std::vector<Case> cases = {
        {"one sideways step of 6 points, back on the destination", {{6, 0}, {-6, 0}}, false},
        {"a long sideways drag that ends where it began", {{40, 0}, {-20, 0}, {-20, 0}}, false},
        {"steps of 5 points", {{5, 0}, {5, 0}, {-5, 0}, {-5, 0}}, true},
        {"a vertical step of 20 points", {{0, 20}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that opens the destination leaves the screen locked and a scene change on its
        // way, which would decide the result of the next case.
        director->reset();
        MapScene* map = enterMapShowing(kCakeRow);
        ASSERT_NE(map, nullptr);
        const std::size_t mark = soundMark();
        drag(spotOf(map, kCakeRow), c.steps);
        EXPECT_EQ(contains(soundsSince(mark), voiceOf(kCakeRow)), c.opens);
        EXPECT_EQ(locked(), c.opens);
    }
}

TEST_P(MapSceneTest, ADestinationZoomsInAndAsksForItsSceneAfterZeroPointSevenSeconds) {
    int built = 0;
    // Returning null makes the change fail on purpose, so the controller has to fall back to a
    // map. The counter shows that the cake's scene was asked for once and not tried again.
    GameController::getInstance()->setSceneFactory(GameController::kCakeScene, [&built]() -> engine::Scene* {
        ++built;
        return nullptr;
    });
    MapScene* map = enterMapShowing(kCakeRow);
    const engine::WeakRef<MapScene> first(map);
    tap(spotOf(map, kCakeRow));
    EXPECT_TRUE(contains(effectsPlayed(), voiceOf(kCakeRow)));
    EXPECT_TRUE(locked());
    // The tap stores the destination's return offset at once. The map that comes back after the
    // failed change starts from it.
    EXPECT_EQ(MapScene::_vScrollOffset, MapScene::kModels[kCakeRow].returnOffset);
    // 0.65 seconds is still before the 0.7 second delay, and the further 0.1 brings the total to
    // 0.75, just past it.
    seconds(0.65);
    EXPECT_FALSE(GameController::getInstance()->isChangingScene());
    seconds(0.1);
    EXPECT_TRUE(GameController::getInstance()->isChangingScene());
    EXPECT_GT(map->getScroller()->getContainer()->getScale(), 1.0f);

    // The cake's scene is not there: the change ends on a new map (which may reuse the old one's
    // address once that is gone).
    MapScene* next = waitFor<MapScene>();
    ASSERT_NE(next, nullptr);
    // A new map, not the first one kept (a new one may reuse the freed address).
    EXPECT_FALSE(first.alive());
    EXPECT_EQ(built, 1);
    EXPECT_EQ(offsetOf(next), MapScene::kModels[kCakeRow].returnOffset);
    // The lock hangs on a scene, so the old map's lock does not reach the new scene.
    EXPECT_FALSE(locked());
}

// The map takes every armature file it added with it, the hand and the camera included, and
// leaves the files others added (the dressed model's) alone.
TEST_P(MapSceneTest, TheMapsArmatureFilesGoWithIt) {
    auto* cache = engine::ArmatureDataManager::getInstance();
    cache->addArmatureFileInfo(GameController::kCurtainFile);
    enterMapFrom(GameController::kReceptionScene);
    std::vector<std::string> files = {MapScene::kHandFile, MapScene::kCameraFile};
    for (const MapScene::_ModelInfo& model : MapScene::kModels) {
        files.push_back(std::string(MapScene::kArmatureFolder) + model.armatureFile);
    }
    // Each file is first seen in the cache; otherwise one that was never loaded would pass the
    // later check for absence.
    for (const std::string& file : files) {
        EXPECT_TRUE(cache->isArmatureFileCached(file)) << file;
    }
    director->reset();
    frames(1);
    for (const std::string& file : files) {
        EXPECT_FALSE(cache->isArmatureFileCached(file)) << file;
    }
    EXPECT_TRUE(cache->isArmatureFileCached(GameController::kCurtainFile));
}

// Two fingers on two destinations: the first lifted picks its destination, the second is ignored
// (no second line, no second zoom).
TEST_P(MapSceneTest, OnceADestinationIsChosenFurtherTapsAreIgnored) {
    MapScene* map = enterMapShowing(kCakeRow);
    const Vec2 cake = spotOf(map, kCakeRow);
    const Vec2 bath = spotOf(map, kBathRow);
    // Both destinations have to be in view at the cake's offset, or the second finger would miss
    // and the test would pass without proving anything.
    ASSERT_TRUE(cake.x > 0.0f && cake.x < 640.0f && bath.x > 0.0f && bath.x < 640.0f);
    const std::size_t mark = soundMark();
    engine::EventDispatcher* input = director->getEventDispatcher();
    // Touches are queued with finger ids 0 and 1 so that both are down before either lifts. The
    // frame after each group gives the map the chance to act on it.
    input->queueTouch(engine::TouchPhase::Began, 0, cake);
    input->queueTouch(engine::TouchPhase::Began, 1, bath);
    frames(1);
    input->queueTouch(engine::TouchPhase::Ended, 0, cake);
    frames(1);
    ASSERT_TRUE(locked());
    const Vec2 zoomingFrom = map->getScroller()->getContainer()->getPosition();
    input->queueTouch(engine::TouchPhase::Ended, 1, bath);
    frames(1);

    EXPECT_EQ(soundsSince(mark), std::vector<std::string>{voiceOf(kCakeRow)});
    // A second accepted tap would start another zoom on the same container. Exactly one action,
    // together with the changed position below, shows that the first zoom was neither doubled nor
    // stopped.
    EXPECT_EQ(map->getScroller()->getContainer()->getNumberOfRunningActions(), 1u);
    seconds(0.75);
    EXPECT_TRUE(GameController::getInstance()->isChangingScene());
    EXPECT_NE(map->getScroller()->getContainer()->getPosition(), zoomingFrom);
    EXPECT_EQ(MapScene::_vScrollOffset, MapScene::kModels[kCakeRow].returnOffset);
}

// While the screen is locked (the first-visit pan, a chosen destination, a scene change) the back
// key opens no question.
TEST_P(MapSceneTest, TheBackKeyIsIgnoredWhileTheScreenIsLockedOrTheSceneChanges) {
    enterMapFrom(GameController::kReceptionScene);
    frames(1);
    ASSERT_TRUE(locked()) << "the first visit's pan";
    std::size_t mark = soundMark();
    backKey();
    EXPECT_EQ(PopDialog::getCurrent(), nullptr);
    EXPECT_FALSE(contains(soundsSince(mark), MapScene::kLeaveLine));

    // The reset ends the first visit with its pan, so the lock met in the second half comes from
    // choosing the cake alone.
    director->reset();
    MapScene* map = enterMapShowing(kCakeRow);
    tap(spotOf(map, kCakeRow));
    seconds(0.75);
    ASSERT_TRUE(GameController::getInstance()->isChangingScene());
    mark = soundMark();
    backKey();
    EXPECT_EQ(PopDialog::getCurrent(), nullptr);
    EXPECT_FALSE(contains(soundsSince(mark), MapScene::kLeaveLine));
}

TEST_P(MapSceneTest, TheZoomMovesUpOrDownOnlyForHighDestinationsOtherThanBathSpaAndDoor) {
    // The flag tells whether the container should move by more than one point in height. The cake
    // stays level although it is not among the exceptions, so being an ordinary destination is not
    // enough.
    const std::vector<std::pair<int, bool>> rows = {
        {kMakeUpRow, true}, {kCakeRow, false}, {kBathRow, false}, {kDoorRow, false}, {5, false}, {4, true},
    };
    for (const auto& [row, vertical] : rows) {
        SCOPED_TRACE("row " + std::to_string(row));
        director->reset();
        MapScene* map = enterMapShowing(row);
        ASSERT_NE(map, nullptr);
        const Vec2 before = map->getScroller()->getContainer()->getPosition();
        const Vec2 spot = spotOf(map, row);
        tap(spot);
        // Half a second is well into the zoom but before the scene change at 0.7, so the container
        // measured is still that of the tapped map.
        seconds(0.5);
        const Vec2 after = map->getScroller()->getContainer()->getPosition();
        EXPECT_EQ(std::fabs(after.y - before.y) > 1.0f, vertical);
        // Zooming brings the destination towards the centre, so the strip moves right for one in
        // the left half. At a width of 640, a spot at x 200 lies left of 320 and the container's x
        // must grow.
        EXPECT_EQ(after.x - before.x > 0.0f, spot.x < KJVisibleRect::getRealDesignSize().width / 2.0f)
            << "towards the middle";
    }
}

TEST_P(MapSceneTest, TappingTheBathHidesTheHandBeforeTheZoom) {
    MapScene* map = enterMapFrom(GameController::kReceptionScene);
    seconds(7.1);
    ASSERT_TRUE(map->getHandHint()->isVisible());
    tap(spotOf(map, kBathRow));
    // The hand is a child of the bath's armature and would be enlarged along with it if it stayed
    // visible.
    EXPECT_FALSE(map->getHandHint()->isVisible());
    EXPECT_TRUE(contains(effectsPlayed(), voiceOf(kBathRow)));
    EXPECT_TRUE(locked());
}

TEST_P(MapSceneTest, TheExitAsksFirstAndNoKeepsTheMapUsable) {
    MapScene* map = enterMapShowing(kExitRow);
    tap(spotOf(map, kExitRow));
    EXPECT_TRUE(contains(effectsPlayed(), MapScene::kLeaveLine));
    ASSERT_NE(PopDialog::getCurrent(), nullptr);
    // The exit differs from the other destinations: nothing is locked or zoomed until the question
    // is answered with yes.
    EXPECT_FALSE(locked());

    // Counts all the stops recorded since the test began, so the expected number rises from 1 at
    // the question to 2 at the answer.
    const auto stops = [this] {
        return audio()->callsOfKind(engine::RecordingAudioBackend::CallKind::StopAllEffects).size();
    };
    EXPECT_EQ(stops(), 1u) << "effects stop before the question";
    std::size_t mark = soundMark();
    answer("btn_no");
    // The whole list is compared, so the order matters, button first and voice second, and an
    // extra sound would fail.
    EXPECT_EQ(soundsSince(mark),
              (std::vector<std::string>{sounds::kButtonPrevious, MapScene::kWelcomeBackLine}));
    EXPECT_EQ(stops(), 2u) << "and again before the answer's sounds";
    EXPECT_FALSE(GameController::getInstance()->isChangingScene());

    // Asking again proves that the no left the map open to taps and the exit able to be chosen
    // once more.
    tap(spotOf(map, kExitRow));
    mark = soundMark();
    answer("btn_yes");
    EXPECT_EQ(soundsSince(mark), std::vector<std::string>{sounds::kButtonCommon});
    EXPECT_TRUE(locked());
    seconds(0.75);
    EXPECT_TRUE(GameController::getInstance()->isChangingScene());
    EXPECT_GT(map->getScroller()->getContainer()->getScale(), 1.0f) << "zooming into the exit";
    EXPECT_NE(waitFor<ReceptionScene>(), nullptr);
}

TEST_P(MapSceneTest, TheBackKeyAsksWithTheSoundsTheOtherWayRound) {
    MapScene* map = enterMapShowing(kCakeRow);
    std::size_t mark = soundMark();
    backKey();
    ASSERT_NE(PopDialog::getCurrent(), nullptr);
    EXPECT_TRUE(contains(soundsSince(mark), MapScene::kLeaveLine));
    // The back key leaves running effects alone, whereas tapping the exit stops them before
    // asking.
    EXPECT_TRUE(audio()->callsOfKind(engine::RecordingAudioBackend::CallKind::StopAllEffects).empty());

    mark = soundMark();
    answer("btn_no");
    EXPECT_EQ(soundsSince(mark),
              (std::vector<std::string>{sounds::kButtonCommon, MapScene::kWelcomeBackLine}));

    backKey();
    mark = soundMark();
    // No time runs between this answer and the checks, so the change must start within the answer
    // itself. The exit's yes locks the screen and zooms first.
    answer("btn_yes");
    EXPECT_TRUE(contains(soundsSince(mark), sounds::kButtonPrevious));
    EXPECT_TRUE(GameController::getInstance()->isChangingScene()) << "at once, without zoom";
    EXPECT_EQ(map->getScroller()->getContainer()->getScale(), 1.0f);
    EXPECT_NE(waitFor<ReceptionScene>(), nullptr);
}

TEST_P(MapSceneTest, AReturnToTheForegroundDuringThePanDoesNotLeaveTheMapLocked) {
    MapScene* map = enterMapFrom(GameController::kReceptionScene);
    // The loading layer of the change that brought the player here shows the interstitial.
    LoadingLayer::createWithType(GameController::kMapScene);
    // About one second of the pan is left when the app goes to the background.
    seconds(6.0);
    GameApp app;
    app.onEnterBackground();
    app.onEnterForeground();
    frames(2);
    ASSERT_EQ(runningLayer<MapScene>(), nullptr) << "the loading scene covers the map";
    // 6.0 and 1.5 seconds make 7.5, so an end of the pan measured by elapsed time alone would fall
    // while another scene is running.
    seconds(1.5); // past the pan's seven seconds
    java->fireInterstitial("failed");
    // Comparing addresses is sound here because the covered map was never destroyed; the very same
    // layer has to come back.
    ASSERT_EQ(waitFor<MapScene>(), map);

    // The rest of the pan may still have to run after the return, so the lock gets up to two
    // seconds to go.
    EXPECT_TRUE(framesUntil([this] { return !locked(); }, 2.0));
    Armature* door = map->getDestinations()[kDoorRow];
    // The frame number is compared ten frames later because isPlaying() alone would not show that
    // the animation advances.
    const float frame = door->getAnimation()->getCurrentFrame();
    frames(10);
    EXPECT_TRUE(door->getAnimation()->isPlaying());
    EXPECT_NE(door->getAnimation()->getCurrentFrame(), frame) << "the destinations go on moving";
    EXPECT_TRUE(map->getHandHint()->isVisible());
    EXPECT_EQ(offsetOf(map), Vec2::ZERO);
    tap(spotOf(map, kBathRow));
    EXPECT_TRUE(contains(effectsPlayed(), voiceOf(kBathRow)));
}

TEST_P(MapSceneTest, ASceneChangeDuringThePanEndsThePansTimer) {
    enterMapFrom(GameController::kReceptionScene);
    seconds(1.0);
    GameController::getInstance()->enterScene(GameController::kReceptionScene, kAdsRewarded);
    ReceptionScene* reception = waitFor<ReceptionScene>();
    ASSERT_NE(reception, nullptr);
    // Past the pan's seven seconds: the reception goes on undisturbed and takes taps.
    seconds(5.0);
    // The same layer still running means that nothing left over from the pan caused another scene
    // change.
    EXPECT_EQ(runningLayer<ReceptionScene>(), reception);
    tap(centreOf(reception->getGuests()[0]->getChildByName("0")));
    EXPECT_EQ(reception->getSelected(), 0);
}

// A destination whose scene cannot be built brings the map back: the map is built twice in a row,
// and the second build finds every picture of the first still loaded, while what neither map uses
// goes once the new one is built.
TEST_P(MapSceneTest, AMapBuiltRightAfterAMapDecodesNoPictureAgain) {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    cache->removeAllTextures();
    // No budget for unused pictures, so whatever the new map does not use goes.
    cache->setUnusedTextureBudget(0);
    GameController* controller = GameController::getInstance();
    controller->setSceneFactory(GameController::kCakeScene, []() -> engine::Scene* { return nullptr; });
    std::vector<std::size_t> loadsPerBuild;
    controller->setSceneFactory(GameController::kMapScene, [&loadsPerBuild, cache] {
        const std::size_t before = cache->getPictureLoadCount();
        engine::Scene* scene = MapScene::scene();
        loadsPerBuild.push_back(cache->getPictureLoadCount() - before);
        return scene;
    });
    MapScene::_isFirst = false;
    MapScene::_handHintPending = false;
    MapScene::_vScrollOffset = MapScene::kModels[kCakeRow].returnOffset;
    controller->setPreviousSceneType(GameController::kReceptionScene);
    // The first map is built through the controller too, so the counting factory sees it; calling
    // MapScene::scene() directly would leave it out of the list.
    director->runWithScene(controller->getSceneById(GameController::kMapScene));
    frames(1);
    MapScene* map = runningLayer<MapScene>();
    ASSERT_NE(map, nullptr);

    // A 4 x 4 picture with four bytes per pixel that no node shows. It is added between the two
    // builds, so it enters neither count, and its disappearance proves that the clean-up really
    // ran while the map's pictures survived.
    engine::Image stray;
    ASSERT_TRUE(stray.initWithRawData(std::vector<uint8_t>(4 * 4 * 4, 255), 4, 4));
    ASSERT_NE(cache->addImage(&stray, "stray"), nullptr);
    const engine::WeakRef<MapScene> first(map);
    tap(spotOf(map, kCakeRow));
    seconds(0.75);
    ASSERT_TRUE(controller->isChangingScene());
    MapScene* next = waitFor<MapScene>();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(first.alive());
    ASSERT_EQ(loadsPerBuild.size(), 2u);
    EXPECT_GT(loadsPerBuild[0], 0u);
    EXPECT_EQ(loadsPerBuild[1], 0u) << "the second map decoded pictures the first one had loaded";
    EXPECT_EQ(cache->getTextureForKey("stray"), nullptr) << "a picture neither map uses stayed";
    EXPECT_FALSE(cache->isInSceneHandOver());
}

// The reception's destructor asks for unused pictures to go; those of the map fit the budget, so
// the map visited again finds them all.
TEST_P(MapSceneTest, AMapVisitedAgainAfterTheReceptionDecodesNoPictureAgain) {
    const std::vector<std::size_t> decoded =
        mapDecodesAroundTheReception(engine::TextureCache::kDefaultUnusedTextureBudget);
    ASSERT_EQ(decoded.size(), 2u);
    // A first count above zero shows that decoding is being counted, without which the zero below
    // would mean nothing.
    EXPECT_GT(decoded[0], 0u);
    EXPECT_EQ(decoded[1], 0u) << "the map decoded again pictures kept within the budget";
}

// Past the budget (none here) the map's own pictures went with it and are decoded again.
TEST_P(MapSceneTest, WithNoBudgetForUnusedPicturesTheMapDecodesItsOwnAgain) {
    const std::vector<std::size_t> decoded = mapDecodesAroundTheReception(0);
    ASSERT_EQ(decoded.size(), 2u);
    EXPECT_GT(decoded[1], 0u);
    // Pictures still in the cache when the second build starts need no decoding, so the second
    // count may be lower than the first but not higher.
    EXPECT_LE(decoded[1], decoded[0]);
}

} // namespace
// Each TEST_P above runs once for every size that frameSizes() returns, with frameName naming the
// run.
INSTANTIATE_TEST_SUITE_P(Frames, MapSceneTest, ::testing::ValuesIn(SceneStage::frameSizes()),
                         SceneStage::frameName);

} // namespace scenetest
