/*
 * Tests CycleScrollView, a horizontal strip of pictures: how it stitches them, how far it scrolls,
 * what shows beyond its ends, where nodes on top of it land and how pictures arrive late. The
 * fixture makes pictures of one flat colour each, so a single pixel of a drawn frame tells which
 * picture lies there. Drags are sent as touches, and frames are then run until the strip has
 * settled. Most expected numbers follow from the picture widths and the 640 x 1040 point screen.
 */
#include "Classes/codebase_mine/component/cyclescrollview/CycleScrollView.h"

#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "WidgetStageFixture.h"
#include "engine/2d/Sprite.h"
#include "engine/base/LogCapture.h"
#include "engine/base/NullGLView.h"
#include "engine/ui/ScrollViewNode.h"

using namespace engine;

namespace {

// The background the strip shows where no picture lies; the other colours are fills for the test
// pictures.
const Color4B kPink(251, 187, 184, 255);
const Color4B kRed(220, 40, 40, 255);
const Color4B kGreen(40, 200, 60, 255);
const Color4B kBlue(40, 60, 220, 255);
const Color4B kYellow(230, 200, 20, 255);

// A screen taller than the design box: 320 x 520 pixels show 640 x 1040 points, so the design
// offset is (0, 40). The strip's pictures are 200 high around y 520.
class CycleScrollViewTest : public WidgetStageFixture {
protected:
    void SetUp() override {
        // The stage comes before setupVisibleRect, so the offset is worked out for this screen:
        // (1040 - 960) / 2 = 40 points at the bottom.
        setUpStage(320, 520, 640, 1040);
        KJVisibleRect::setupVisibleRect(640, 960);
        picture("bg/map/red.png", 300, 200, kRed);
        picture("bg/map/green.png", 500, 200, kGreen);
        // 700 wide on a 640 screen leaves exactly 60 points to scroll, so the far end is at offset
        // -60.
        picture("bg/map/wide.png", 700, 200, kRed);
        picture("bg/map/left.png", 200, 200, kBlue);
        picture("bg/map/right.png", 200, 200, kYellow);
    }

    void TearDown() override {
        WidgetStageFixture::TearDown();
        // Other suites expect the plain design box.
        director->setOpenGLView(NullGLView::create("reset", 640, 960));
        // Has to run while the plain view is still set, since the visible rect is worked out for
        // that view; only then is the view taken away.
        KJVisibleRect::setupVisibleRect(640, 960);
        director->setOpenGLView(nullptr);
    }

    CycleScrollView* addStrip(const std::vector<std::string>& images, bool async = false) {
        CycleScrollView* strip = CycleScrollView::create(images, ScrollDirection::HORIZONTAL, async);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_NE(strip, nullptr);
        scene()->addChild(strip);
        return strip;
    }

    // 0 at the start of the strip and negative once it has moved to the left.
    static float offsetX(CycleScrollView* strip) { return strip->getScrollView()->getContentOffset().x; }
};

TEST_F(CycleScrollViewTest, PicturesAreStitchedEdgeToEdgeAndMissingOnesCloseUp) {
    LogCapture log;
    CycleScrollView* strip =
        addStrip({"bg/map/red.png", "bg/map/missing.png", "bg/map/green.png", "bg/map/red.png"});
    EXPECT_TRUE(log.contains("bg/map/missing.png"));
    const auto& pictures = strip->getPictures();
    ASSERT_EQ(pictures.size(), 3u);
    // With the left-middle anchor each x is a picture's left edge: 0, then 300, then 300 + 500 =
    // 800. The last picture ends at 1100, so the missing one takes up no width.
    const float xs[] = {0, 300, 800};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pictures[i]->getPosition(), Vec2(xs[i], 520)) << i;
        EXPECT_EQ(pictures[i]->getAnchorPoint(), Vec2::ANCHOR_MIDDLE_LEFT);
    }
    EXPECT_EQ(strip->getContainer()->getContentSize(), Size(1100, 1040));
    EXPECT_EQ(strip->getScrollView()->getContentSize(), Size(1100, 1040));
    EXPECT_EQ(strip->getContentSize(), Size(640, 1040));
    auto frame = drawFrame();
    EXPECT_TRUE(near(at(*frame, 150, 520), kRed));
    // x 310 is just past the seam at 300, so a gap or an overlap of more than 10 points there
    // would show another colour.
    EXPECT_TRUE(near(at(*frame, 310, 520), kGreen));
    EXPECT_TRUE(near(at(*frame, 320, 700), kPink)); // above the strip
}

TEST_F(CycleScrollViewTest, FractionalWidthsAreLostAtEachStitch) {
    CycleScrollView* strip = addStrip({});
    for (int i = 0; i < 3; ++i) {
        Sprite* picture = Sprite::create();
        picture->setContentSize(Size(1000.6f, 100));
        // The end is cut to a whole number after each picture: 1000.6 becomes 1000, 2000.6 becomes
        // 2000 and 3000.6 becomes 3000. Cutting only the final sum of 3001.8 would give 3001.
        strip->addContainerBgChild(picture);
    }
    EXPECT_FLOAT_EQ(strip->getContainer()->getContentSize().width, 3000);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(strip->getPictures()[i]->getPositionX(), 1000.0f * i);
    }
}

TEST_F(CycleScrollViewTest, WithoutPicturesThePinkFillsTheScreenAndNothingScrolls) {
    CycleScrollView* strip = addStrip({});
    EXPECT_EQ(strip->getContainer()->getContentSize(), Size(640, 1040));
    down({320, 500});
    // The container is just as wide as the screen, so a drag of 200 points has no range to move it
    // in. The frames after the release would let any movement show.
    dragSteps({320, 500}, {120, 500}, 10);
    up({120, 500});
    frames(60);
    EXPECT_FLOAT_EQ(offsetX(strip), 0);
    auto frame = drawFrame();
    for (Vec2 p : {Vec2(2, 2), Vec2(638, 1038), Vec2(320, 520)}) {
        EXPECT_TRUE(near(at(*frame, p.x, p.y), kPink)) << p.x << "," << p.y;
    }
}

TEST_F(CycleScrollViewTest, ExtrasShowOnlyWhileTheStripBouncesPastAnEnd) {
    CycleScrollView* strip = addStrip({"bg/map/wide.png"});
    strip->addExtraLeft("bg/map/left.png");
    strip->addExtraRight("bg/map/right.png");
    EXPECT_EQ(strip->getLeftExtra()->getPosition(), Vec2(0, 520));
    // The right extra starts where the strip ends, at 0 + 700.
    EXPECT_EQ(strip->getRightExtra()->getPosition(), Vec2(700, 520));
    EXPECT_EQ(strip->getContainer()->getContentSize().width, 700); // extras lie outside the range

    auto frame = drawFrame();
    EXPECT_TRUE(near(at(*frame, 5, 520), kRed));
    // Pulled right beyond the start: the left extra shows while the finger holds it.
    down({200, 520});
    dragSteps({200, 520}, {400, 520}, 10);
    frame = drawFrame();
    EXPECT_TRUE(near(at(*frame, 5, 520), kBlue));
    up({400, 520});
    // Gives the strip time to bounce back to its start, where the red picture covers the left edge
    // again.
    frames(90);
    EXPECT_FLOAT_EQ(offsetX(strip), 0);
    frame = drawFrame();
    EXPECT_TRUE(near(at(*frame, 5, 520), kRed));

    // At the far end the right extra shows only beyond it.
    strip->getScrollView()->setContentOffset(Vec2(-60, 0));
    frame = drawFrame();
    EXPECT_TRUE(near(at(*frame, 635, 520), kRed));
    down({400, 520});
    // Pulls the strip further left than its end, which uncovers the right extra at the screen's
    // edge.
    dragSteps({400, 520}, {200, 520}, 10);
    frame = drawFrame();
    EXPECT_TRUE(near(at(*frame, 635, 520), kYellow));
    up({200, 520});
    frames(90);
    EXPECT_FLOAT_EQ(offsetX(strip), -60);
}

TEST_F(CycleScrollViewTest, RightExtraStaysWhereTheStripEndedWhenItWasSet) {
    CycleScrollView* strip = addStrip({"bg/map/red.png"});
    strip->addExtraRight("bg/map/right.png");
    // Moves the strip's end from 300 to 800, but the extra keeps the place it was given when it
    // was set.
    strip->addContainerBgChild(Sprite::create("bg/map/green.png"));
    EXPECT_FLOAT_EQ(strip->getRightExtra()->getPositionX(), 300);
    EXPECT_FLOAT_EQ(strip->getContainer()->getContentSize().width, 800);
    // A second picture for the same holder replaces the first.
    strip->addExtraRight("bg/map/left.png");
    // The second call takes the end as it is now, 800, along with the new picture.
    EXPECT_FLOAT_EQ(strip->getRightExtra()->getPositionX(), 800);
    EXPECT_EQ(strip->getRightExtra()->getContentSize(), Size(200, 200));
}

TEST_F(CycleScrollViewTest, NodesOnTopKeepTheirPlaceInTheDesignBox) {
    ASSERT_FLOAT_EQ(KJVisibleRect::getDesignOffset().y, 40);
    CycleScrollView* strip = addStrip({"bg/map/wide.png"});
    Node* marker = Node::create();
    marker->setPosition(250, 480);
    strip->addChildToContainer(marker);
    // The design offset is added on the way in: y 480 + 40 = 520, while x has no offset and stays
    // 250.
    EXPECT_EQ(marker->getPosition(), Vec2(250, 520));
    EXPECT_EQ(marker->getParent(), strip->getContainer());
    // It scrolls with the pictures.
    strip->getScrollView()->setContentOffset(Vec2(-50, 0));
    // The container has moved 50 to the left, so the marker's world x is 250 - 50 = 200.
    EXPECT_EQ(marker->convertToWorldSpace(Vec2::ZERO), Vec2(200, 520));
    // Moving the container's pivot moves nothing.
    strip->getContainer()->setAnchorPoint(Vec2(0.5f, 0.5f));
    EXPECT_EQ(marker->convertToWorldSpace(Vec2::ZERO), Vec2(200, 520));

    LogCapture log;
    // A null node is refused with a log line, and the strip goes on as before.
    strip->addChildToContainer(nullptr);
    EXPECT_TRUE(log.contains("Child node can not be none!"));
}

TEST_F(CycleScrollViewTest, PicturesBeyondTheFirstScreenMayLoadLater) {
    CycleScrollView* strip = addStrip({"bg/map/wide.png", "bg/map/green.png"}, true);
    // The first picture is 700 wide and already fills the 640 screen, so the second is left to
    // load in the background.
    ASSERT_EQ(strip->getPictures().size(), 1u); // the first screenful at once
    // Waiting ends the decoding, and the frame after it lets the finished picture be added to the
    // strip. Both are needed before the count can be 2.
    TextureCache::getInstance()->waitForAsyncDecodes();
    frames(1);
    ASSERT_EQ(strip->getPictures().size(), 2u);
    EXPECT_FLOAT_EQ(strip->getPictures()[1]->getPositionX(), 700);
    EXPECT_FLOAT_EQ(strip->getContainer()->getContentSize().width, 1200);

    // A strip gone before its picture arrives is left alone.
    CycleScrollView* gone = addStrip({"bg/map/wide.png", "bg/map/red.png"}, true);
    gone->removeFromParent();
    // A frame passes before the decode is waited for, so the removed strip can be released before
    // its picture arrives.
    frames(1);
    TextureCache::getInstance()->waitForAsyncDecodes();
    frames(1);
    // The late picture must not end up in the other strip either.
    EXPECT_EQ(strip->getPictures().size(), 2u);
}

} // namespace
