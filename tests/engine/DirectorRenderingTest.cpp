/*
 * Checks the Director's drawing by reading pixels back from rendered frames. The first two tests
 * go through the shared fixture, which supplies the stage scene, draws one frame at a time and
 * looks up pixels. The last test builds its own headless rendering, so that it can destroy it and
 * watch the shared Director let go of renderer and view.
 */
#include "engine/2d/DirectorRendering.h"
#include "engine/2d/Director.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Scene.h"
#include "engine/2d/TransitionScene.h"
#include "engine/renderer/Renderer.h"
#include "tests/engine/RenderingFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing_support::colorNear;

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};

using DirectorRenderingTest = testing_support::RenderingTest;

TEST_F(DirectorRenderingTest, EachFrameClearsAndDrawsTheRunningScene) {
    EXPECT_EQ(Director::getInstance()->getRenderer(), rendering_->getRenderer());
    EXPECT_EQ(Director::getInstance()->getWinSize(), Size(640, 960));
    // The layer fills the left half of the 640 wide window, so the sample at x 100 lands on it and
    // the one at x 500 shows the clear colour.
    LayerColor* layer = LayerColor::create(kRed, 320, 960);
    scene()->addChild(layer);
    RefPtr<Image> frame = drawFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->getWidth(), kFrameWidth);
    EXPECT_EQ(frame->getHeight(), kFrameHeight);
    EXPECT_TRUE(colorNear(at(*frame, 100, 500), kRed));
    EXPECT_TRUE(colorNear(at(*frame, 500, 500), Color4B::BLACK));

    // What left the scene is gone from the next frame; the clear colour is the renderer's.
    layer->removeFromParent();
    rendering_->getRenderer()->setClearColor(Color4F{0.0f, 0.0f, 1.0f, 1.0f});
    frame = drawFrame();
    EXPECT_TRUE(colorNear(at(*frame, 100, 500), kBlue));
}

TEST_F(DirectorRenderingTest, DuringATransitionTheTransitionDrawsBothScenes) {
    scene()->addChild(LayerColor::create(kRed, 640, 960));
    drawFrame();
    Scene* next = Scene::create();
    // Half the width is left uncovered on purpose: one frame then shows both scenes and which of
    // them is on top.
    next->addChild(LayerColor::create(kBlue, 320, 960));
    TransitionScene* transition = TransitionScene::create(1.0f, next);
    ASSERT_NE(transition, nullptr);
    Director::getInstance()->replaceScene(transition);
    RefPtr<Image> frame = drawFrame();
    ASSERT_EQ(Director::getInstance()->getRunningScene(), transition);
    EXPECT_TRUE(colorNear(at(*frame, 100, 500), kBlue)) << "incoming scene on top";
    EXPECT_TRUE(colorNear(at(*frame, 500, 500), kRed)) << "outgoing scene below";
}

TEST(DirectorRenderingAttach, DetachesWhenDestroyed) {
    Director* director = Director::getInstance();
    director->reset();
    {
        // The inner block ends the rendering's lifetime before the null checks that follow it.
        auto rendering = DirectorRendering::createHeadless("attach test", 32, 48);
        ASSERT_TRUE(rendering->isReady());
        EXPECT_EQ(director->getRenderer(), rendering->getRenderer());
        EXPECT_EQ(director->getOpenGLView(), rendering->getView());
        EXPECT_EQ(director->getWinSize(), Size(32, 48));
    }
    EXPECT_EQ(director->getRenderer(), nullptr);
    EXPECT_EQ(director->getOpenGLView(), nullptr);
    // Frames go on without drawing.
    director->runWithScene(Scene::create());
    director->mainLoop();
    EXPECT_NE(director->getRunningScene(), nullptr);
    director->reset();
}

} // namespace
} // namespace engine
