/*
 * Drives a ZoomLayer with one and two fingers and checks that its content stays between scale 1
 * and 4 and leaves no part of the layer bare. Touches go through the real dispatcher, so the layer
 * must already be in the running scene. Coverage is judged twice: covers() from the content's box
 * after a move, edgesShowContent() from drawn pixels.
 */
#include "Classes/components/ZoomLayer.h"

#include "WidgetStageFixture.h"
#include "engine/2d/Sprite.h"

#include <cstdint>

using namespace engine;

namespace {

const Color4B kContent(40, 200, 60, 255);

// A 400 x 400 picture in a zoom layer centred at (320, 480): the layer covers x 120..520,
// y 280..680 of the world.
class ZoomLayerTest : public WidgetStageFixture {
protected:
    void SetUp() override {
        // The base comes first: picture() writes under the asset root it sets, and the file must
        // exist before Sprite::create names it.
        WidgetStageFixture::SetUp();
        picture("zoom/photo.png", 400, 400, kContent);
        content = Sprite::create("zoom/photo.png");
        zoom = ZoomLayer::create(content);
        ASSERT_NE(zoom, nullptr);
        zoom->setPosition(320, 480);
        scene()->addChild(zoom);
    }

    // The content still covers the whole layer.
    ::testing::AssertionResult covers() const {
        // The box is in the layer's own coordinates, where the layer spans 0 to 400 on both axes.
        // The 0.01 slack absorbs float rounding.
        const Rect box = content->getBoundingBox();
        if (box.getMinX() <= 0.01f && box.getMinY() <= 0.01f && box.getMaxX() >= 399.99f &&
            box.getMaxY() >= 399.99f) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "content box " << box.getMinX() << "," << box.getMinY()
                                             << " to " << box.getMaxX() << "," << box.getMaxY();
    }

    ::testing::AssertionResult edgesShowContent() {
        auto frame = drawFrame();
        // Two points inside each corner is one pixel at this frame size: x 518 falls in column
        // 259, the last one the layer covers, as its edge at 520 is column 260.
        for (Vec2 p : {Vec2(122, 282), Vec2(518, 282), Vec2(122, 678), Vec2(518, 678)}) {
            if (!near(at(*frame, p.x, p.y), kContent)) {
                return ::testing::AssertionFailure() << "background at " << p.x << "," << p.y;
            }
        }
        return ::testing::AssertionSuccess();
    }

    // Plain pointers that own nothing: the scene holds the layer and the layer holds the content.
    Sprite* content = nullptr;
    ZoomLayer* zoom = nullptr;
};

TEST_F(ZoomLayerTest, TakesTheContentsSizeAndCorner) {
    EXPECT_EQ(zoom->getContentSize(), Size(400, 400));
    EXPECT_EQ(content->getParent(), zoom);
    EXPECT_EQ(content->getAnchorPoint(), Vec2::ANCHOR_BOTTOM_LEFT);
    // The layer's centre less half its size: 320 - 200 and 480 - 200.
    EXPECT_EQ(zoom->convertToWorldSpace(Vec2::ZERO), Vec2(120, 280));
    EXPECT_TRUE(edgesShowContent());
}

TEST_F(ZoomLayerTest, PinchZoomsBetweenOneAndFourAndKeepsTheLayerCovered) {
    down({270, 480}, 0);
    down({370, 480}, 1);
    // Each step scales by the ratio of the fingers' distance now to their distance before.
    const float expected[] = {1.5f, 3.0f, 4.0f, 4.0f, 4.0f * 300 / 930, 1.0f};
    // Finger 0 stays at x 270, so the distances run 100, then 150, 300, 730, 930, 300 and 10. The
    // third step would give 3 * 730 / 300 = 7.3 and stops at 4. The surplus is not remembered, so
    // closing from 930 to 300 starts from 4 and gives about 1.29; the last step would give 0.04
    // and stops at 1.
    const Vec2 seconds[] = {{420, 480}, {570, 480}, {1000, 480}, {1200, 480}, {570, 480}, {280, 480}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        move(seconds[i], 1);
        EXPECT_NEAR(content->getScaleX(), expected[i], 1e-3);
        EXPECT_GE(content->getScaleX(), 1.0f);
        EXPECT_LE(content->getScaleX(), 4.0f);
        EXPECT_TRUE(covers());
    }
    EXPECT_FLOAT_EQ(content->getScaleX(), 1.0f);
    EXPECT_TRUE(edgesShowContent());
    up({280, 480}, 1);
    up({270, 480}, 0);
}

TEST_F(ZoomLayerTest, PanNeverShowsTheBackground) {
    // Zoom in twice about the middle first.
    down({270, 480}, 0);
    down({370, 480}, 1);
    // The distance goes from 100 to 200, which is scale 2.
    move({470, 480}, 1);
    up({470, 480}, 1);
    up({270, 480}, 0);
    ASSERT_NEAR(content->getScaleX(), 2.0f, 1e-3);
    // At scale 2 the content is 800 wide in a layer of 400, so its offset has 400 points of room
    // on each axis. The 900 point steps overrun that whatever the offset was before.
    const Vec2 steps[] = {{300, 0}, {300, 300}, {-900, 0}, {0, -900}, {150, 150}};
    Vec2 finger(320, 480);
    down(finger);
    for (Vec2 step : steps) {
        finger += step;
        move(finger);
        EXPECT_TRUE(covers()) << step.x << "," << step.y;
        // The reported offset must be where the content really sits after the limit, not the sum
        // of the finger's steps.
        EXPECT_TRUE(zoom->getOffset().fuzzyEquals(content->getBoundingBox().origin, 1e-3f));
    }
    EXPECT_TRUE(edgesShowContent());
    up(finger);
}

TEST_F(ZoomLayerTest, MarksTheContentOnTouchAndClearsTheMarkOnMove) {
    down({320, 480});
    // The user data pointer carries a small integer as a mark, so it is cast back and must not be
    // dereferenced.
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(content->getUserData()), 1);
    move({330, 480});
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(content->getUserData()), 0);
    up({330, 480});
}

TEST_F(ZoomLayerTest, ListenerGoesWithTheLayer) {
    const std::size_t before = director->getEventDispatcher()->getListenerCount();
    zoom->removeFromParent();
    // Removal may have freed the layer, so the pointer is dropped.
    zoom = nullptr;
    frames(1);
    EXPECT_EQ(director->getEventDispatcher()->getListenerCount(), before - 1);
    // No expectation follows: the touches would reach the removed layer if its listener had stayed
    // behind.
    down({320, 480});
    move({330, 480});
    up({330, 480});
}

} // namespace
