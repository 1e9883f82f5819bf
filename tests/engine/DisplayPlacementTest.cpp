#include "engine/armature/DisplayPlacement.h"
#include "engine/2d/Sprite.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/FileUtils.h"
#include "tests/engine/RenderingFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2.0f;

// "puppet": a root at (40, 20) and an arm on it at (60, 100), turned a quarter clockwise and
// scaled 2 x 1.5, whose one display is a picture placed 10 points along the arm.
const char* kPuppetFile = R"({"armatures":[{"name":"puppet","bones":[
  {"name":"root","x":40,"y":20},
  {"name":"arm","parent":"root","x":60,"y":100,"rotation":1.5707963267948966,"scaleX":2,"scaleY":1.5,
   "displays":[{"type":"image","path":"quarters.png","x":10,"skewX":0.3,"skewY":0.5}]}]}]})";

// A display like a painting canvas: a plain node holding a picture centred on its origin.
class CanvasLike : public Node {
public:
    static CanvasLike* create(const std::string& picture) {
        auto* node = new CanvasLike();
        node->init();
        node->picture = Sprite::create(picture);
        node->addChild(node->picture);
        node->autorelease();
        return node;
    }
    Sprite* picture = nullptr;
};

struct Quarter {
    Vec2 inPicture; // picture points, y up
    Color4B colour;
};

// Red top-left, green top-right, blue bottom-left, white bottom-right, 40 x 40 points.
const std::vector<Quarter> kQuarters = {
    {{10, 30}, Color4B::RED},
    {{30, 30}, Color4B::GREEN},
    {{10, 10}, Color4B::BLUE},
    {{30, 10}, Color4B::WHITE},
};

class DisplayPlacementTest : public testing_support::RenderingTest {
protected:
    void SetUp() override {
        RenderingTest::SetUp();
        FileUtils::getInstance()->reset();
        FileUtils::getInstance()->setAssetRoot(folder_.string());
        ArmatureDataManager::getInstance()->reset();
        testing_support::writePicture(folder_ / "quarters.png", 40, 40, [](int x, int y) {
            if (y < 20) {
                return x < 20 ? Color4B::RED : Color4B::GREEN;
            }
            return x < 20 ? Color4B::BLUE : Color4B::WHITE;
        });
        std::ofstream(folder_ / "puppet.ExportJson") << kPuppetFile;
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("puppet.ExportJson"));
        puppet = Armature::create("puppet");
        ASSERT_TRUE(puppet);
        puppet->setPosition(150, 200);
        puppet->setScale(1.5f);
        scene()->addChild(puppet.get());
    }
    void TearDown() override {
        puppet = nullptr;
        ArmatureDataManager::getInstance()->reset();
        FileUtils::getInstance()->reset();
        RenderingTest::TearDown();
    }

    // Where a picture point lands on the screen, through armature space.
    Vec2 onScreen(const Node* picture, const Vec2& point) const {
        const Vec2 inArmature = DisplayPlacement::nodeToArmatureTransform(picture).transformPoint(point);
        return puppet->getNodeToWorldTransform().transformPoint(inArmature);
    }

    RefPtr<Armature> puppet;
};

TEST_F(DisplayPlacementTest, SkinRuleKeepsTheSignOfBothSkews) {
    const SkinData skin{10, 0, 0.3f, 0.5f, 1, 1};
    RefPtr<Node> node(Node::create());
    DisplayPlacement::apply(node.get(), skin);
    EXPECT_NEAR(node->getRotationSkewX(), 0.3f * 57.29578f, 1e-3f);
    EXPECT_NEAR(node->getRotationSkewY(), 0.5f * 57.29578f, 1e-3f);
    // Clockwise: the x axis turns down by skewY, the y axis right by skewX.
    const Mat4 m = node->getNodeToParentTransform();
    EXPECT_TRUE(m.transformVector({1, 0}).fuzzyEquals({std::cos(0.5f), -std::sin(0.5f)}, 1e-5f));
    EXPECT_TRUE(m.transformVector({0, 1}).fuzzyEquals({std::sin(0.3f), std::cos(0.3f)}, 1e-5f));

    // The armature's own skin from the file follows the same rule.
    Node* exported = puppet->getBone("arm")->getDisplayRenderNode();
    EXPECT_FLOAT_EQ(exported->getRotationSkewX(), node->getRotationSkewX());
    EXPECT_FLOAT_EQ(exported->getRotationSkewY(), node->getRotationSkewY());
    EXPECT_EQ(exported->getPosition(), node->getPosition());
}

TEST_F(DisplayPlacementTest, CanvasLikeDisplayOnAMovedTurnedScaledBoneHitsItsPixels) {
    Bone* arm = puppet->getBone("arm");
    RefPtr<CanvasLike> canvas(CanvasLike::create("quarters.png"));
    ASSERT_TRUE(arm->addDisplay(canvas.get(), 0));
    DisplayPlacement::apply(canvas.get(), arm->getDisplayManager()->getDisplayList()[0].skin);
    Sprite* picture = canvas->picture;

    // Armature space and world space agree with the bone's own chain.
    const Mat4 viaArmature =
        puppet->getNodeToWorldTransform() * DisplayPlacement::nodeToArmatureTransform(picture);
    EXPECT_TRUE(viaArmature.fuzzyEquals(picture->getNodeToWorldTransform(), 1e-3f));
    EXPECT_EQ(DisplayPlacement::boneOf(picture), arm);

    RefPtr<Image> frame = drawFrame();
    for (const Quarter& quarter : kQuarters) {
        const Vec2 point = quarter.inPicture;
        const Vec2 screen = onScreen(picture, point);
        EXPECT_TRUE(testing_support::colorNear(at(*frame, screen.x, screen.y), quarter.colour))
            << "picture point (" << point.x << ", " << point.y << ") at (" << screen.x << ", " << screen.y
            << ")";
        // Armature space back to the picture's own points.
        const Vec2 inArmature = DisplayPlacement::nodeToArmatureTransform(picture).transformPoint(point);
        EXPECT_TRUE(
            DisplayPlacement::convertFromArmatureSpace(picture, inArmature).fuzzyEquals(point, 1e-3f));
    }

    // A key frame moving the bone moves the pixels with it.
    FrameData pose = arm->getPose();
    pose.x += 30;
    arm->setPose(pose);
    frame = drawFrame();
    const Vec2 moved = onScreen(picture, kQuarters[0].inPicture);
    EXPECT_TRUE(testing_support::colorNear(at(*frame, moved.x, moved.y), Color4B::RED));
}

TEST_F(DisplayPlacementTest, HiddenDisplayOrBoneDrawsNothing) {
    Bone* arm = puppet->getBone("arm");
    RefPtr<CanvasLike> canvas(CanvasLike::create("quarters.png"));
    ASSERT_TRUE(arm->addDisplay(canvas.get(), 0));
    const Vec2 screen = onScreen(canvas->picture, {20, 20});
    const Color4B black = Color4B::BLACK;
    ASSERT_FALSE(testing_support::colorNear(at(*drawFrame(), screen.x, screen.y), black));

    canvas->setVisible(false);
    EXPECT_EQ(countNonBlack(*drawFrame()), 0);
    canvas->setVisible(true);
    arm->setVisible(false);
    EXPECT_EQ(countNonBlack(*drawFrame()), 0);
    arm->setVisible(true);
    arm->changeDisplayWithIndex(-1, true);
    EXPECT_EQ(countNonBlack(*drawFrame()), 0);
    arm->changeDisplayWithIndex(0, true);
    EXPECT_FALSE(testing_support::colorNear(at(*drawFrame(), screen.x, screen.y), black));
}

TEST_F(DisplayPlacementTest, DisplaysOfAStagedArmatureFollowItAndHonourExplicitCalls) {
    drawFrame(); // the scene, and the puppet with it, on stage
    ASSERT_TRUE(puppet->isRunning());
    Bone* arm = puppet->getBone("arm");
    RefPtr<CanvasLike> canvas(CanvasLike::create("quarters.png"));
    int ticks = 0;
    canvas->schedule([&](float) { ++ticks; }, "tick");
    ASSERT_TRUE(arm->addDisplay(canvas.get(), 0));
    EXPECT_TRUE(canvas->isRunning()) << "added to an armature on stage, it is on stage at once";
    drawFrame();
    EXPECT_EQ(ticks, 1);

    // An explicit exit pauses it, and it still draws; an explicit enter resumes it.
    canvas->onExit();
    RefPtr<Image> frame = drawFrame();
    EXPECT_EQ(ticks, 1);
    const Vec2 screen = onScreen(canvas->picture, {10, 30});
    EXPECT_TRUE(testing_support::colorNear(at(*frame, screen.x, screen.y), Color4B::RED));
    canvas->onEnter();
    canvas->onEnter();
    drawFrame();
    EXPECT_EQ(ticks, 2) << "a second enter is harmless";

    // Replaced, it leaves the stage; the armature's next entry does not bring it back.
    ASSERT_TRUE(arm->addDisplay(CanvasLike::create("quarters.png"), 0));
    EXPECT_FALSE(canvas->isRunning());
    puppet->removeFromParentAndCleanup(false);
    scene()->addChild(puppet.get());
    EXPECT_FALSE(canvas->isRunning());
    EXPECT_TRUE(arm->getDisplayRenderNode()->isRunning());
}

TEST_F(DisplayPlacementTest, NodeOutsideAnArmatureMapsThroughTheWorld) {
    RefPtr<Node> loose(Node::create());
    loose->setPosition(5, 7);
    EXPECT_EQ(DisplayPlacement::boneOf(loose.get()), nullptr);
    EXPECT_TRUE(DisplayPlacement::nodeToArmatureTransform(loose.get())
                    .fuzzyEquals(Mat4::createTranslation(5, 7), 1e-6f));
}

} // namespace
} // namespace engine
