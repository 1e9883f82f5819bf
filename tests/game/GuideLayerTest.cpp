/*
 * Runs GuideLayer on the stage's clock and checks its life from slide-in to removal. SetUp writes
 * small pictures and an armature for each row of the guide table, and addGuide puts a guide on top
 * of a parent with a delegate that counts its calls. The tests then step through time, tap, press
 * back or drop the guide, and watch its position, flags, parent and that count. RefPtr copies keep
 * a guide readable after it has removed itself.
 */
#include "Classes/components/GuideLayer.h"

#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "Classes/components/WynLayer.h"
#include "GuiStage.h"
#include "engine/2d/Sprite.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// The model starts this far beyond its mirrored target: for the first type at x = -(334.45 + 100)
// = -434.45.
constexpr float kModelWidth = 100.0f;

class GuideLayerTest : public gui_test::GuiStage {
protected:
    void SetUp() override {
        GuiStage::SetUp();
        picture(GuideLayer::kPanelPicture, 400, 300);
        picture(GuideLayer::kDimPicture, 1, 1);
        picture("ui/guide/model.png", static_cast<int>(kModelWidth), 200);
        // Each armature is named through armatureNameOf, so it matches the name the tests look up.
        // The bone's picture sits at (50, 100), half its own size.
        for (const GuideLayer::GuideEntry& entry : GuideLayer::guideTable()) {
            picture(entry.picture, 200, 100);
            // One bone showing a picture 100 points wide, and the movement the guide plays.
            file(entry.armatureFile, R"({"frameRate": 60, "armatures": [{"name": ")" +
                                         GuideLayer::armatureNameOf(entry.armatureFile) +
                                         R"(", "bones": [{"name": "body", "displays": [
                 {"type": "image", "path": "ui/guide/model.png", "x": 50, "y": 100}]}],
               "movements": [{"name": "Animation1", "duration": 30, "loop": true}]}]})");
        }
    }

    // A guide over the scene whose delegate counts its calls.
    GuideLayer* addGuide(GuideLayer::GuideType type, Node* parent = nullptr) {
        GuideLayer* guide = GuideLayer::create(type);
        // A fatal assertion needs a void function, so this one only records the failure and the
        // caller gets null.
        EXPECT_NE(guide, nullptr);
        if (!guide) {
            return nullptr;
        }
        guide->setDelegate([this] { ++delegateCalls_; });
        (parent ? parent : scene())->addChild(guide, 65534);
        return guide;
    }

    int delegateCalls_ = 0;
};

// Folders and the extension are cut off; a name with neither comes back unchanged.
TEST_F(GuideLayerTest, ArmatureNameIsTheExportsFileName) {
    EXPECT_EQ(GuideLayer::armatureNameOf("studio/animation/map/bath/bath_model.ExportJson"), "bath_model");
    EXPECT_EQ(GuideLayer::armatureNameOf("studio/animation/map/photo2/door.ExportJson"), "door");
    EXPECT_EQ(GuideLayer::armatureNameOf("door"), "door");
}

// These are the nearest values on either side of the valid range 0 to 7.
TEST_F(GuideLayerTest, OnlyTheEightTypesMakeAGuide) {
    for (int type : {-1, 8}) {
        EXPECT_EQ(GuideLayer::create(static_cast<GuideLayer::GuideType>(type)), nullptr) << type;
    }
}

// One timeline for each type: at 0.75 s the model still waits off screen, at 3.0 s all is in
// place, at 5.2 s the exit runs but has not called back, and at 5.35 s the guide has called and
// left.
TEST_F(GuideLayerTest, EveryTypeSlidesInAndEndsByItselfAfterFiveSecondsCallingBackOnce) {
    struct Expected {
        GuideLayer::GuideType type;
        const char* armature;
        Vec2 position;
        float scale;
    };
    const std::vector<Expected> table = {
        {GuideLayer::kGuideBath, "bath_model", Vec2(334.45f, 654.07f), 1.15f},
        {GuideLayer::kGuideCake, "cake_model", Vec2(356.6f, 412.7f), 1.15f},
        {GuideLayer::kGuideMakeUp, "make_model", Vec2(334.01f, 618.76f), 1.3f},
        {GuideLayer::kGuideSpa, "spa_model", Vec2(271.69f, 445.1f), 0.9f},
        {GuideLayer::kGuideDressUp, "dress_model", Vec2(332.46f, 620.74f), 1.1f},
        {GuideLayer::kGuidePhoto, "selfie_model", Vec2(302.06f, 322.39f), 1.0f},
        {GuideLayer::kGuideTable, "table_model", Vec2(360.91f, 407.52f), 0.9f},
        {GuideLayer::kGuidePhotoSecond, "door", Vec2(307.69f, 508.49f), 0.95f},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.armature);
        delegateCalls_ = 0;
        RefPtr<GuideLayer> guide(addGuide(e.type));
        ASSERT_TRUE(guide);
        Armature* model = guide->getModel();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->getAnimation()->getCurrentMovementID(), "Animation1");
        EXPECT_FLOAT_EQ(model->getScaleX(), e.scale);
        // Beyond the left edge, the panel beyond the right edge, the dim not shown yet.
        EXPECT_NEAR(model->getPositionX(), -(e.position.x + kModelWidth), 0.01f);
        EXPECT_NEAR(model->getPositionY(), e.position.y, 0.01f);
        // The panel is 400 wide, so at x = 840 its left edge is at 640, the right edge of the
        // design box.
        EXPECT_NEAR(guide->getPanel()->getPositionX(), 200 + 320 + 320, 0.01f);
        EXPECT_NEAR(guide->getPanel()->getPositionY(), 480, 0.01f);
        EXPECT_EQ(guide->getDim()->getOpacity(), 0);
        // The dim picture is 1 x 1, so its scale is its size in points, larger than the 640 x 960
        // box.
        EXPECT_FLOAT_EQ(guide->getDim()->getScaleX(), 768.0f);
        EXPECT_FLOAT_EQ(guide->getDim()->getScaleY(), 1136.0f);

        seconds(0.75);
        EXPECT_NEAR(model->getPositionX(), -(e.position.x + kModelWidth), 0.01f);
        seconds(2.25); // 3.0 s
        EXPECT_NEAR(model->getPositionX(), e.position.x, 0.01f);
        EXPECT_NEAR(model->getPositionY(), e.position.y, 0.01f);
        EXPECT_NEAR(guide->getPanel()->getPositionX(), 320, 0.01f);
        EXPECT_EQ(guide->getDim()->getOpacity(), 255);
        EXPECT_TRUE(guide->isTapAllowed());

        frames(12 * 10 + 12); // 5.2 s: the timer has fired, the exit slide runs
        EXPECT_TRUE(guide->isExiting());
        EXPECT_EQ(delegateCalls_, 0);
        EXPECT_EQ(guide->getParent(), scene());
        seconds(0.15);
        EXPECT_EQ(delegateCalls_, 1);
        EXPECT_EQ(guide->getParent(), nullptr);
        seconds(3.0);
        EXPECT_EQ(delegateCalls_, 1);
    }
}

// The early tap is dropped, not remembered, and leaves the timer alone: the guide still ends by
// 5.3 s with one call.
TEST_F(GuideLayerTest, ATapInTheFirstTwoSecondsDoesNothing) {
    RefPtr<GuideLayer> guide(addGuide(GuideLayer::kGuideSpa));
    seconds(1.0);
    tap(Vec2(320, 480));
    seconds(0.5);
    EXPECT_FALSE(guide->isExiting());
    EXPECT_FALSE(guide->isTapAllowed());
    seconds(3.8); // 5.3 s
    EXPECT_EQ(delegateCalls_, 1);
    EXPECT_EQ(guide->getParent(), nullptr);
}

TEST_F(GuideLayerTest, ATapAfterTwoSecondsEndsItAtOnceAndTheFiveSecondTimerIsGone) {
    RefPtr<GuideLayer> guide(addGuide(GuideLayer::kGuideCake));
    seconds(2.1);
    ASSERT_TRUE(guide->isTapAllowed());
    tap(Vec2(100, 100));
    EXPECT_TRUE(guide->isExiting());
    // Read just after the tap, because the exit moves the panel 640 points from wherever it
    // stands.
    const float panelX = guide->getPanel()->getPositionX();
    seconds(0.3);
    EXPECT_EQ(delegateCalls_, 1);
    EXPECT_EQ(guide->getParent(), nullptr);
    EXPECT_NEAR(guide->getPanel()->getPositionX(), panelX + 640, 0.01f);
    // A second tap or the old timer would call again.
    seconds(4.0);
    // 2.1 + 0.3 + 4.0 = 6.4 s have passed, so the five second mark is behind. A direct
    // exitAnimation on a finished guide must not call back either.
    EXPECT_EQ(delegateCalls_, 1);
    guide->exitAnimation();
    EXPECT_EQ(delegateCalls_, 1);
}

TEST_F(GuideLayerTest, TouchesNeverReachTheSceneBelow) {
    std::vector<int> phases;
    Node* floor = Node::create();
    floor->setContentSize(Size(640, 960));
    scene()->addChild(floor, -10);
    NodeHelper::getInstance()->addNodeEvent(
        floor, [&phases](NodeHelper::_EventParams e) { phases.push_back(e.phase); });
    tap(Vec2(50, 50));
    ASSERT_EQ(phases.size(), 2u) << "the floor takes touches by itself";
    phases.clear();

    RefPtr<GuideLayer> guide(addGuide(GuideLayer::kGuideTable));
    // These are waits after the taps, not times: the taps come at 0, 0.5 and 1.5 s, all too early
    // to end the guide. The waits add up to 3.0 s, so after 3.0 more it is gone and the floor
    // hears taps again.
    for (double at : {0.5, 1.0, 1.5}) {
        tap(Vec2(50, 50));
        tap(Vec2(600, 900));
        seconds(at);
    }
    EXPECT_TRUE(phases.empty());
    seconds(3.0);
    EXPECT_EQ(guide->getParent(), nullptr);
    tap(Vec2(50, 50));
    EXPECT_EQ(phases.size(), 2u);
}

TEST_F(GuideLayerTest, WithoutADelegateItStillLeavesAndRemovesItself) {
    RefPtr<GuideLayer> guide(GuideLayer::create(GuideLayer::kGuideDressUp));
    scene()->addChild(guide.get());
    seconds(5.5);
    EXPECT_EQ(guide->getParent(), nullptr);
}

// The scene is left at 1.0 s, before either the tap gate or the end timer is due. A timer left
// behind would change the flags or the count of a guide kept alive, and would reach a dead object
// otherwise.
TEST_F(GuideLayerTest, ABackKeyThatLeavesTheSceneLeavesNoTimerBehind) {
    for (bool keptAlive : {true, false}) {
        SCOPED_TRACE(keptAlive ? "guide kept alive" : "guide destroyed");
        delegateCalls_ = 0;
        RefPtr<Scene> playScene = Scene::create();
        WynLayer* layer = WynLayer::create();
        playScene->addChild(layer);
        int backs = 0;
        layer->setBackFunc([this, &backs] {
            ++backs;
            director->replaceScene(Scene::create());
            return true;
        });
        RefPtr<GuideLayer> guide(addGuide(GuideLayer::kGuideMakeUp, layer->getUILayer()));
        director->replaceScene(playScene.get());
        // Drops the test's own reference, which would keep the scene alive after the director has
        // replaced it.
        playScene = nullptr;
        frames(1);
        seconds(1.0);
        backKey();
        EXPECT_EQ(backs, 1);
        frames(2);
        EXPECT_FALSE(guide->isRunning());
        if (!keptAlive) {
            guide = nullptr;
        }
        seconds(6.0);
        EXPECT_EQ(delegateCalls_, 0);
        if (keptAlive) {
            EXPECT_FALSE(guide->isTapAllowed());
            EXPECT_FALSE(guide->isExiting());
        }
        guide = nullptr;
        frames(1);
    }
}

TEST_F(GuideLayerTest, ADestroyedGuideTakesItsArmatureFileOutOfTheCache) {
    RefPtr<GuideLayer> guide(addGuide(GuideLayer::kGuideBath));
    EXPECT_NE(ArmatureDataManager::getInstance()->getArmatureData("bath_model"), nullptr);
    scene()->removeChild(guide.get(), true);
    guide = nullptr;
    // The scene's reference and the test's are both gone by now; the frame lets pending
    // autoreleases run before the cache is checked.
    frames(1);
    EXPECT_EQ(ArmatureDataManager::getInstance()->getArmatureData("bath_model"), nullptr);
}

} // namespace
