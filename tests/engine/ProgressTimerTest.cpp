/*
 * Draws progress timers through the rendering fixture and judges them by the pixels of the frame.
 * The bar, action and radial tests share one white picture from upwardBar, whose position and size
 * fix the sample points. A pixel is either the white picture or the black background, so each
 * check asks whether a given point is revealed. The colour test instead hangs the timer under a
 * tinted sprite.
 */
#include "engine/2d/ProgressTimer.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/actions/ProgressTo.h"
#include "tests/engine/RenderingFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing_support::colorNear;
using testing_support::writePicture;

constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

class ProgressTimerTest : public testing_support::RenderingTest {
protected:
    // A bar over a white 200 x 200 picture centred at (320, 480), filling upwards from the bottom.
    ProgressTimer* upwardBar() {
        Sprite* sprite =
            Sprite::create(writePicture(folder_ / "white.png", 200, 200, [](int, int) { return kWhite; }));
        ProgressTimer* timer = ProgressTimer::create(sprite);
        timer->setType(ProgressTimer::Type::BAR);
        timer->setMidpoint({0.0f, 0.0f});
        // A rate of 0 in x keeps the full width, so y alone grows from the midpoint: 25 percent
        // shows y 380 to 430 across x 220 to 420.
        timer->setBarChangeRate({0.0f, 1.0f});
        timer->setPosition(320, 480);
        scene()->addChild(timer);
        return timer;
    }
    // Whether the picture shows at a fraction (0..1) of its height from the bottom, in the middle.
    bool shownAtHeight(const Image& frame, float fraction) {
        // The bottom edge lies at 480 - 100 = 380, so a fraction of 0.4 reads y = 460.
        const Color4B c = at(frame, 320, 380 + 200 * fraction);
        // A blended or wrong colour fails here, so the threshold on red below decides between two
        // clear cases.
        EXPECT_TRUE(colorNear(c, kWhite) || colorNear(c, kBlack)) << testing_support::describe(c);
        return c.r > 128;
    }
};

TEST_F(ProgressTimerTest, BarShowsThePercentageFromTheMidpoint) {
    struct Case {
        float percentage;
        bool at10;
        bool at40;
        bool at60;
        bool at90;
    };
    const Case cases[] = {
        {0, false, false, false, false}, {25, true, false, false, false}, {50, true, true, false, false},
        {75, true, true, true, false},   {100, true, true, true, true},
    };
    ProgressTimer* timer = upwardBar();
    EXPECT_EQ(timer->getContentSize(), Size(200, 200));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.percentage << "%");
        // The sampled heights 10, 40, 60 and 90 lie away from the fill edges at 0, 25, 50, 75 and
        // 100, so rounding at an edge cannot change a result.
        timer->setPercentage(c.percentage);
        RefPtr<Image> frame = drawFrame();
        EXPECT_EQ(shownAtHeight(*frame, 0.1f), c.at10);
        EXPECT_EQ(shownAtHeight(*frame, 0.4f), c.at40);
        EXPECT_EQ(shownAtHeight(*frame, 0.6f), c.at60);
        EXPECT_EQ(shownAtHeight(*frame, 0.9f), c.at90);
    }
    // The other axis is shown whole; nothing leaves the picture's box.
    timer->setPercentage(50);
    RefPtr<Image> frame = drawFrame();
    // The box spans x 220 to 420; the samples at 225 and 415 are just inside it and the one at 425
    // just outside.
    EXPECT_TRUE(colorNear(at(*frame, 320 - 95, 400), kWhite));
    EXPECT_TRUE(colorNear(at(*frame, 320 + 95, 400), kWhite));
    EXPECT_TRUE(colorNear(at(*frame, 320 + 105, 400), kBlack));
    // From the top instead.
    timer->setMidpoint({0.0f, 1.0f});
    // Still at 50 percent, the fill now covers y 480 to 580, so y = 400 goes dark and y = 560
    // shows.
    frame = drawFrame();
    EXPECT_FALSE(shownAtHeight(*frame, 0.1f));
    EXPECT_TRUE(shownAtHeight(*frame, 0.9f));
}

TEST_F(ProgressTimerTest, ProgressToMovesThePercentageOverItsDuration) {
    ProgressTimer* timer = upwardBar();
    Director::getInstance()->mainLoop(); // on stage
    timer->runAction(ProgressTo::create(0.5f, 100.0f));
    RefPtr<Image> frame;
    for (int i = 0; i < 16; ++i) { // steps at 0 .. 0.25 s
        frame = drawFrame();
    }
    // Fifteen steps of 1/60 s make 0.25 s, half the duration. One frame moves the value by about
    // 3.3, so a tolerance of 0.5 also catches an action that is one step early or late.
    EXPECT_NEAR(timer->getPercentage(), 50.0f, 0.5f);
    EXPECT_TRUE(shownAtHeight(*frame, 0.4f));
    EXPECT_FALSE(shownAtHeight(*frame, 0.6f));
    // Together 35 steps, about 0.58 s, which is past the end of the 0.5 s action.
    for (int i = 0; i < 20; ++i) {
        frame = drawFrame();
    }
    // Exact equality: the last step must land on the target and not overshoot it.
    EXPECT_EQ(timer->getPercentage(), 100.0f);
    EXPECT_TRUE(shownAtHeight(*frame, 0.9f));
    EXPECT_EQ(timer->getNumberOfRunningActions(), 0u);
}

TEST_F(ProgressTimerTest, AsChildOfASpriteItFollowsTheParentAndItsColour) {
    Sprite* frameSprite = Sprite::create(writePicture(folder_ / "frame.png", 240, 40, [](int, int) {
        return Color4B{0, 0, 255, 255};
    }));
    frameSprite->setPosition(320, 480);
    frameSprite->setColor(Color3B{255, 255, 0}); // cascades: white becomes yellow, blue black
    scene()->addChild(frameSprite);
    Sprite* fill =
        Sprite::create(writePicture(folder_ / "fill.png", 200, 20, [](int, int) { return kWhite; }));
    ProgressTimer* timer = ProgressTimer::create(fill);
    timer->setType(ProgressTimer::Type::BAR);
    timer->setMidpoint({0.0f, 0.0f});
    timer->setBarChangeRate({1.0f, 0.0f});
    // The anchor is the top middle, so (120, 30) in the parent, whose corner is at (200, 460),
    // puts the bar's top edge at y = 490 around x = 320.
    timer->setAnchorPoint({0.5f, 1.0f});
    timer->setPosition(120, 30); // top edge 10 points under the frame's top
    timer->setPercentage(50);
    frameSprite->addChild(timer);

    RefPtr<Image> frame = drawFrame();
    // The frame spans x 200..440, y 460..500; the bar x 220..420, y 470..490, half of it filled.
    EXPECT_TRUE(colorNear(at(*frame, 260, 484), Color4B{255, 255, 0, 255}));
    // Half of 220 to 420 ends at x = 320; at 380 the blue parent shows through, and blue times
    // yellow is black.
    EXPECT_TRUE(colorNear(at(*frame, 380, 484), kBlack));
    EXPECT_TRUE(colorNear(at(*frame, 260, 464), kBlack));
    EXPECT_TRUE(colorNear(at(*frame, 260, 494), kBlack));
}

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelve) {
    struct Case {
        float percentage;
        bool reverse;
        bool topRight;
        bool bottomRight;
        bool bottomLeft;
        bool topLeft;
    };
    const Case cases[] = {
        {25, false, true, false, false, false}, {50, false, true, true, false, false},
        {75, false, true, true, true, false},   {100, false, true, true, true, true},
        {25, true, false, false, false, true},
    };
    ProgressTimer* timer = upwardBar();
    timer->setType(ProgressTimer::Type::RADIAL);
    // upwardBar leaves the midpoint in the corner; the sweep has to turn about the middle for the
    // quadrants to match the percentages.
    timer->setMidpoint({0.5f, 0.5f});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.percentage << "% reverse " << c.reverse);
        timer->setPercentage(c.percentage);
        timer->setReverseDirection(c.reverse);
        RefPtr<Image> frame = drawFrame();
        // Each sample sits 50 points diagonally from the centre, in the middle of its quadrant and
        // far from the sweep's edges at multiples of 25 percent.
        EXPECT_EQ(at(*frame, 320 + 50, 480 + 50).r > 128, c.topRight);
        EXPECT_EQ(at(*frame, 320 + 50, 480 - 50).r > 128, c.bottomRight);
        EXPECT_EQ(at(*frame, 320 - 50, 480 - 50).r > 128, c.bottomLeft);
        EXPECT_EQ(at(*frame, 320 - 50, 480 + 50).r > 128, c.topLeft);
    }
}

} // namespace
} // namespace engine
