/*
 * Checks how a 640 x 960 design box is fitted to screens of other shapes and how nodes are placed
 * against its edges. Each screen is simulated with a view that has only a frame size, and
 * setupVisibleRect then derives the real design size and the margin beside the box. The placement
 * functions read that shared static state, so the screen must be set up before any of them is
 * called.
 */
#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"

#include "engine/2d/Director.h"
#include "engine/2d/Node.h"
#include "engine/base/GLView.h"
#include "engine/base/NullGLView.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class KJVisibleRectTest : public ::testing::Test {
protected:
    void TearDown() override { Director::getInstance()->reset(); }

    void setUpScreen(float width, float height) {
        // The view must be in place before setupVisibleRect, which takes the frame size from it
        // and sets its design resolution. The reset lets one test go through several screens.
        Director::getInstance()->reset();
        Director::getInstance()->setOpenGLView(NullGLView::create("My Game", width, height));
        KJVisibleRect::setupVisibleRect(640, 960);
    }
};

// The frame is the screen's size, the real size is the design box after widening, and the offset
// is half of what was added on each axis.
struct ScreenCase {
    float frameWidth, frameHeight;
    float realWidth, realHeight;
    float offsetX, offsetY;
};

TEST_F(KJVisibleRectTest, DesignBoxWidenedToTheScreensAspect) {
    // For 1080 x 1920 the scale is 1080 / 640 = 1.6875, so the height is 1920 / 1.6875 = 1137.78
    // and the margin (1137.78 - 960) / 2 = 88.89. For 1536 x 2048 the height decides: 2048 / 960 =
    // 2.133, the width is 720 and the margin 40.
    const ScreenCase cases[] = {
        {640, 960, 640, 960, 0, 0},             // exactly 2:3
        {1080, 1920, 640, 1137.78f, 0, 88.89f}, // taller: only y has a margin
        {1536, 2048, 720, 960, 40, 0},          // wider: only x has a margin
    };
    for (const ScreenCase& c : cases) {
        setUpScreen(c.frameWidth, c.frameHeight);
        SCOPED_TRACE(testing::Message() << c.frameWidth << "x" << c.frameHeight);
        EXPECT_NEAR(KJVisibleRect::getRealDesignSize().width, c.realWidth, 0.01);
        EXPECT_NEAR(KJVisibleRect::getRealDesignSize().height, c.realHeight, 0.01);
        EXPECT_NEAR(KJVisibleRect::getDesignOffset().x, c.offsetX, 0.01);
        EXPECT_NEAR(KJVisibleRect::getDesignOffset().y, c.offsetY, 0.01);
        const Size design = Director::getInstance()->getOpenGLView()->getDesignResolutionSize();
        EXPECT_NEAR(design.width, c.realWidth, 0.01);
        EXPECT_NEAR(design.height, c.realHeight, 0.01);
        // The centre is given in the coordinates of the 640 x 960 box, without the offset, so it
        // is the same on all screens.
        EXPECT_EQ(KJVisibleRect::getDesignCenter(), (Vec2{320, 480}));
    }
}

TEST_F(KJVisibleRectTest, AdaptedPositionsKeepTheirEdge) {
    setUpScreen(1080, 1920); // offset (0, 88.89)
    const float oy = KJVisibleRect::getDesignOffset().y;
    struct Case {
        unsigned fx, fy;
        float x, y;
    };
    // The top flag adds the margin twice: 200 + 177.78 = 377.78, which is 760 below the screen's
    // top just as 200 is in the box. The bottom flag adds none. The x margin is 0 on this screen,
    // so x stays 100 whatever its flag.
    const Case cases[] = {
        {kBorderDesign, kBorderDesign, 100, 200 + oy},
        {kBorderNone, kBorderNone, 100, 200 + oy},
        {kBorderLeft, kBorderTop, 100, 200 + 2 * oy},
        {kBorderRight, kBorderBottom, 100, 200},
        // both bits on one axis: left and top win here
        {kBorderLeft | kBorderRight, kBorderTop | kBorderBottom, 100, 200 + 2 * oy},
    };
    for (const Case& c : cases) {
        const Vec2 p = KJVisibleRect::getPositionAdapted(Vec2{100, 200}, BorderType(c.fx), BorderType(c.fy));
        EXPECT_NEAR(p.x, c.x, 0.01) << c.fx << "/" << c.fy;
        EXPECT_NEAR(p.y, c.y, 0.01) << c.fx << "/" << c.fy;
    }
}

TEST_F(KJVisibleRectTest, CentreOfTheDesignBoxIsTheCentreOfEveryScreen) {
    for (auto [w, h] : {std::pair{640.f, 960.f}, {1080.f, 1920.f}, {1536.f, 2048.f}, {720.f, 1280.f}}) {
        setUpScreen(w, h);
        Node* node = Node::create();
        // The design flag adds the margin once: on 1536 x 2048, x becomes 320 + 40 = 360, half of
        // 720.
        KJVisibleRect::setPositionAdapted(node, 320, 480, kBorderDesign, kBorderDesign);
        const Size visible = Director::getInstance()->getVisibleSize();
        EXPECT_NEAR(node->getPosition().x, visible.width / 2, 0.01);
        EXPECT_NEAR(node->getPosition().y, visible.height / 2, 0.01);
    }
}

TEST_F(KJVisibleRectTest, EdgePlacementUsesTheUnscaledContentSizeAndAnchor) {
    setUpScreen(1080, 1920);
    const Size visible = Director::getInstance()->getVisibleSize();
    Node* node = Node::create();
    node->setContentSize(Size{100, 50});
    node->setAnchorPoint(Vec2{0.5f, 0.5f});
    // The scale must not count: the expected distances come from 100 x 50, not from 300 x 150.
    node->setScale(3.0f);

    KJVisibleRect::setPosition(node, 0, 0, kBorderRight, kBorderTop);
    // With the anchor in the middle, half the width keeps the node's right edge on the screen's:
    // 640 - 50 = 590.
    EXPECT_NEAR(node->getPosition().x, visible.width - 50, 0.01);
    EXPECT_NEAR(node->getPosition().y, visible.height - 25, 0.01);

    KJVisibleRect::setPosition(node, 10, 20, kBorderLeft, kBorderBottom);
    // The distance is measured to the node's edge, so the anchor adds half the size: 10 + 50 = 60
    // and 20 + 25 = 45.
    EXPECT_NEAR(node->getPosition().x, 60, 0.01);
    EXPECT_NEAR(node->getPosition().y, 45, 0.01);

    // both bits on one axis: left and bottom win here, unlike the adapted form
    KJVisibleRect::setPosition(node, 10, 20, BorderType(kBorderLeft | kBorderRight),
                               BorderType(kBorderTop | kBorderBottom));
    EXPECT_NEAR(node->getPosition().x, 60, 0.01);
    EXPECT_NEAR(node->getPosition().y, 45, 0.01);
}

} // namespace
