#include "ScribbleStage.h"

#include "Classes/components/scribble/ScribbleArmatureNode.h"
#include "engine/2d/EventListenerTouchOneByOne.h"
#include "engine/2d/actions/FadeOut.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/DisplayPlacement.h"
#include "engine/base/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

using engine::Color4B;
using engine::RefPtr;
using engine::Vec2;

namespace {

// "guest": a body at (100, 50) and a face on it at (20, 80), turned a quarter clockwise and
// scaled 2 x 1.5, whose skin sits 10 points along the face.
const char* kGuestFile = R"({"armatures":[{"name":"guest","bones":[
  {"name":"body","x":100,"y":50},
  {"name":"face","parent":"body","x":20,"y":80,"rotation":1.5707963267948966,"scaleX":2,"scaleY":1.5,
   "displays":[{"type":"image","path":"skin.png","x":10}]}]}]})";

struct Quarter {
    int x, y; // canvas pixels, y up
    Color4B colour;
};

// Red top-left, green top-right, blue bottom-left, white bottom-right.
const std::vector<Quarter> kQuarters = {
    {10, 30, {255, 0, 0, 255}},
    {30, 30, {0, 255, 0, 255}},
    {10, 10, {0, 0, 255, 255}},
    {30, 10, {255, 255, 255, 255}},
};

// The guest at (300, 400), scaled 1.5, with a canvas of its 40 x 40 target on the face bone,
// installed as the paint logics install it.
class ScribbleArmatureNodeTest : public ScribbleStage {
protected:
    void SetUp() override {
        ScribbleStage::SetUp();
        engine::ArmatureDataManager::getInstance()->reset();
        picture("skin.png", 40, 40, {90, 90, 90, 255});
        picture("brush.png", 8, 8, {255, 255, 255, 255});
        drawnPicture("target.png", 40, 40, [](int x, int y) -> Color4B {
            if (y < 20) {
                return x < 20 ? Color4B{255, 0, 0, 255} : Color4B{0, 255, 0, 255};
            }
            return x < 20 ? Color4B{0, 0, 255, 255} : Color4B{255, 255, 255, 255};
        });
        std::ofstream(root_ / "guest.ExportJson") << kGuestFile;
        ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo("guest.ExportJson"));
        guest = engine::Armature::create("guest");
        ASSERT_TRUE(guest);
        guest->setPosition(300, 400);
        guest->setScale(1.5f);
        scene()->addChild(guest.get());
        face = guest->getBone("face");
        canvas = install();
        ASSERT_TRUE(canvas);
    }
    void TearDown() override {
        canvas = nullptr;
        guest = nullptr;
        engine::ArmatureDataManager::getInstance()->reset();
        ScribbleStage::TearDown();
    }

    ScribbleArmatureNode* install() {
        ScribbleArmatureNode* node = ScribbleArmatureNode::create({40, 40});
        if (node == nullptr) {
            return nullptr;
        }
        node->disable();
        EXPECT_TRUE(face->addDisplay(node, 0));
        face->changeDisplayWithIndex(0, true);
        node->setArmatureTransform(guest->getNodeToWorldAffineTransform());
        node->setBone(face);
        EXPECT_TRUE(node->useTarget("target.png"));
        EXPECT_TRUE(node->useBrush("brush.png", Scribble::kBrushReplace, 1.0f));
        node->antiAliasing();
        return node;
    }

    // Where a canvas pixel shows on the screen now.
    Vec2 onScreen(int x, int y) const {
        const Vec2 inArmature =
            engine::DisplayPlacement::nodeToArmatureTransform(canvas->getCanvas()->getSprite())
                .transformPoint({x + 0.5f, y + 0.5f});
        return guest->getNodeToWorldTransform().transformPoint(inArmature);
    }

    RefPtr<engine::Armature> guest;
    engine::Bone* face = nullptr;
    RefPtr<ScribbleArmatureNode> canvas;
};

TEST_F(ScribbleArmatureNodeTest, CanvasOnATurnedScaledBonePaintsUnderTheFinger) {
    EXPECT_EQ(canvas->getSkinData(), (engine::SkinData{10, 0, 0, 0, 1, 1}));
    for (const Quarter& quarter : kQuarters) {
        const Vec2 finger = onScreen(quarter.x, quarter.y);
        canvas->paint(finger);
        EXPECT_TRUE(pixelNear(canvasPixel(canvas.get(), quarter.x, quarter.y), quarter.colour))
            << "finger at (" << finger.x << ", " << finger.y << ")";
        RefPtr<engine::Image> frame = drawFrame();
        EXPECT_TRUE(pixelNear(at(*frame, finger.x, finger.y), quarter.colour, 8));
    }
    EXPECT_EQ(paintedPixels(canvas.get()), 4 * 8 * 8);

    // A stroke between two fingers lands between their pixels.
    canvas->resetCanvas();
    canvas->paint(onScreen(4, 20), onScreen(36, 20));
    for (int x = 4; x < 32; x += 4) {
        EXPECT_EQ(canvasPixel(canvas.get(), x, 20).a, 255) << x;
    }
    EXPECT_EQ(canvasPixel(canvas.get(), 20, 30).a, 0);
}

TEST_F(ScribbleArmatureNodeTest, PositionInArmatureUndoesOnlyTheCapturedScaleAndTranslation) {
    canvas->setArmatureTransform({1, 0, 0, 1, 0, 0});
    EXPECT_EQ(*canvas->positionInArmature({150, 75}), Vec2(150, 75));
    canvas->setArmatureTransform({0.5f, 0, 0, 0.5f, 100, 50});
    EXPECT_EQ(*canvas->positionInArmature({150, 75}), Vec2(100, 50));
    // Rotation and shear are ignored.
    canvas->setArmatureTransform({0.5f, 0.3f, -0.3f, 0.5f, 100, 50});
    EXPECT_EQ(*canvas->positionInArmature({150, 75}), Vec2(100, 50));

    // An armature shrunk to nothing: no point, nothing painted, no division by zero.
    canvas->setArmatureTransform({1e-9f, 0, 0, 1, 0, 0});
    EXPECT_FALSE(canvas->positionInArmature({150, 75}).has_value());
    canvas->paint(Vec2{150, 75});
    canvas->paint(Vec2{150, 75}, Vec2{160, 75});
    canvas->paint(std::vector<Vec2>{{150, 75}});
    EXPECT_EQ(paintedPixels(canvas.get()), 0);
}

TEST_F(ScribbleArmatureNodeTest, StrokesKeepTheTransformCapturedAtCreation) {
    const Vec2 finger = onScreen(10, 30);
    // The guest zooms in for a close-up; the canvas still maps with the transform it was given.
    guest->setScale(3.0f);
    canvas->paint(finger);
    EXPECT_TRUE(pixelNear(canvasPixel(canvas.get(), 10, 30), kQuarters[0].colour));
    // Adopted again with the new transform, the same canvas pixel is under a new finger.
    canvas->resetCanvas();
    canvas->setArmatureTransform(guest->getNodeToWorldAffineTransform());
    canvas->paint(onScreen(10, 30));
    EXPECT_TRUE(pixelNear(canvasPixel(canvas.get(), 10, 30), kQuarters[0].colour));
}

TEST_F(ScribbleArmatureNodeTest, HiddenCanvasDrawsNothingAndShowsAgainOnItsBone) {
    const Vec2 finger = onScreen(30, 10);
    canvas->paint(finger);
    canvas->setVisible(false);
    RefPtr<engine::Image> frame = drawFrame();
    EXPECT_FALSE(pixelNear(at(*frame, finger.x, finger.y), kQuarters[3].colour, 40));
    EXPECT_EQ(canvas->getScaleX(), 0.0f) << "the informational scale";

    canvas->setVisible(true);
    frame = drawFrame();
    EXPECT_TRUE(pixelNear(at(*frame, finger.x, finger.y), kQuarters[3].colour, 8));
    EXPECT_TRUE(canvas->getNodeToParentTransform().fuzzyEquals(canvas->getSkinTransform(), 1e-6f));
}

TEST_F(ScribbleArmatureNodeTest, CanvasAppendedWithoutPlacementKeepsItsOwnProperties) {
    // The body bone has no display to replace: the canvas comes without placement data.
    engine::Bone* body = guest->getBone("body");
    RefPtr<ScribbleArmatureNode> appended(ScribbleArmatureNode::create({40, 40}));
    ASSERT_TRUE(appended);
    appended->setPosition(5, 5);
    appended->setRotation(30.0f);
    ASSERT_TRUE(body->addDisplay(appended.get(), 0));
    body->changeDisplayWithIndex(0, true);
    appended->setVisible(false);
    drawFrame();
    appended->setVisible(true);
    drawFrame();
    drawFrame();
    EXPECT_EQ(appended->getPosition(), Vec2(5, 5));
    EXPECT_FLOAT_EQ(appended->getRotation(), 30.0f);
    EXPECT_FLOAT_EQ(appended->getScaleX(), 1.0f);
}

TEST_F(ScribbleArmatureNodeTest, AdditionalTransformsLeaveTheCanvasOnItsBone) {
    const engine::Mat4 placed = canvas->getNodeToParentTransform();
    const engine::Mat4 wild = engine::Mat4::createScale(7, -3) * engine::Mat4::createRotationZ(1.0f);
    canvas->setAdditionalTransform(&wild);
    EXPECT_TRUE(canvas->getNodeToParentTransform().fuzzyEquals(placed, 1e-6f));
    static_cast<engine::Node*>(canvas.get())->setAdditionalTransform(wild);
    EXPECT_TRUE(canvas->getNodeToParentTransform().fuzzyEquals(placed, 1e-6f));
    // Nor do its informational properties move it.
    canvas->setScale(0.0f);
    canvas->setPosition(500, 500);
    EXPECT_TRUE(canvas->getNodeToParentTransform().fuzzyEquals(placed, 1e-6f));
    EXPECT_TRUE(placed.fuzzyEquals(engine::Mat4::createTranslation(10, 0), 1e-6f));
}

TEST_F(ScribbleArmatureNodeTest, SkinPlacementWithSkewsAndAMissingBone) {
    engine::LogCapture capture;
    RefPtr<ScribbleArmatureNode> loose(ScribbleArmatureNode::create({10, 10}));
    ASSERT_TRUE(loose);
    loose->setBone(nullptr);
    loose->updateArmatureTransform();
    EXPECT_EQ(capture.count("bone can not be null"), 2);
    EXPECT_EQ(loose->getBone(), nullptr);
    // The placement is what the canvas is drawn from, with or without a bone yet.
    loose->setSkinData({5, 6, 0.3f, 0.5f, 2, 1});
    EXPECT_TRUE(loose->hasExplicitNodeToParentTransform());
    const engine::Mat4 skin = loose->getSkinTransform();
    EXPECT_TRUE(loose->getNodeToParentTransform().fuzzyEquals(skin, 1e-6f));
    EXPECT_TRUE(skin.transformVector({1, 0}).fuzzyEquals({2 * std::cos(0.5f), -2 * std::sin(0.5f)}, 1e-5f));
    EXPECT_TRUE(skin.transformPoint(Vec2::ZERO).fuzzyEquals({5, 6}, 1e-5f));
}

TEST_F(ScribbleArmatureNodeTest, CanvasFadedAndResetOnAStagedArmatureKeepsRunningAndDrawing) {
    // A display added to a bone of an armature on stage is on stage at once.
    EXPECT_TRUE(canvas->isRunning());
    EXPECT_FALSE(canvas->getTouchListener() == nullptr);
    const Vec2 finger = onScreen(10, 10);
    canvas->paint(finger);

    // What the logics' clearing does: enter, fade, reset, exit.
    canvas->onEnter();
    canvas->getCanvas()->getSprite()->runAction(engine::FadeOut::create(0.3f));
    frames(20);
    EXPECT_EQ(canvas->getCanvas()->getSprite()->getOpacity(), 0);
    canvas->resetCanvas();
    canvas->onExit();

    canvas->paint(finger);
    RefPtr<engine::Image> frame = drawFrame();
    EXPECT_TRUE(pixelNear(at(*frame, finger.x, finger.y), kQuarters[2].colour, 8));

    // The armature's next entry brings the canvas back on stage with it.
    guest->removeFromParentAndCleanup(false);
    scene()->addChild(guest.get());
    EXPECT_TRUE(canvas->isRunning());
    canvas->getCanvas()->getSprite()->runAction(engine::FadeOut::create(0.1f));
    frames(10);
    EXPECT_EQ(canvas->getCanvas()->getSprite()->getOpacity(), 0);
}

TEST_F(ScribbleArmatureNodeTest, CanvasTouchListenerDoesNotSwallow) {
    EXPECT_FALSE(canvas->isEnabled());
    RefPtr<ScribbleArmatureNode> live(ScribbleArmatureNode::create({40, 40}));
    ASSERT_TRUE(live);
    int beneath = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++beneath > 0; };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 2);
    down({10, 10});
    up({10, 10});
    EXPECT_EQ(beneath, 1) << "an enabled bone canvas takes the touch without swallowing it";
    director->getEventDispatcher()->removeEventListener(listener);
}

} // namespace
