/*
 * Drives a GridView with touches, frames and pixel samples to check how it scrolls, clips, presses
 * and counts items. The fixture builds one vertical grid with an adapter that logs item events,
 * and fill hands over numbered items and runs the frame that lays them out. Drags and offset calls
 * then move the grid's container, which the tests follow through its y position. Drawn frames show
 * what the clip lets through.
 */
#include "Classes/components/GridView.h"

#include "Classes/components/Adapter.h"
#include "WidgetStageFixture.h"
#include "engine/2d/Sprite.h"
#include "engine/base/LogCapture.h"
#include "engine/ui/ScrollViewNode.h"

using namespace engine;

namespace {

// One sampled pixel tells which item is drawn. Even and odd count from 0, so items 1, 3 and 5 are
// kEven and item 6 is kOdd.
const Color4B kEven(40, 200, 60, 255);
const Color4B kOdd(40, 60, 220, 255);
const Color4B kBar(230, 200, 20, 255);

// Writes down every press, release and cancel the grid passes on.
class RecordingAdapter : public Adapter {
public:
    // The constructor is the only link made to the grid; SetUp makes no other call to join them.
    // After autorelease the caller owns no reference, so a test that needs the adapter beyond its
    // grid must hold one.
    static RecordingAdapter* create(GridView* grid) {
        auto* adapter = new RecordingAdapter(grid);
        adapter->autorelease();
        return adapter;
    }
    void itemDown(Node* node) override {
        Adapter::itemDown(node);
        calls.push_back("down " + name(node));
    }
    void itemUp(Node* node) override {
        Adapter::itemUp(node);
        calls.push_back("up " + name(node));
    }
    void itemCancel(Node* node) override {
        Adapter::itemCancel(node);
        calls.push_back("cancel " + name(node));
    }
    std::vector<std::string> calls;

private:
    explicit RecordingAdapter(GridView* grid) : Adapter(grid) {}
    static std::string name(Node* node) { return node != nullptr ? node->getName() : "null"; }
};

// A vertical list 200 x 300 centred at (320, 480): x 220..420, y 330..630 in the world. Items are
// 200 x 100 with gaps of 10; item i (from 0) has its centre at y 580 - 110 i while at the top.
class GridViewTest : public WidgetStageFixture {
protected:
    void SetUp() override {
        WidgetStageFixture::SetUp();
        picture("grid/even.png", 200, 100, kEven);
        picture("grid/odd.png", 200, 100, kOdd);
        grid = GridView::create(Size(200, 300));
        ASSERT_NE(grid, nullptr);
        grid->setPosition(320, 480);
        grid->setDirection(GridView::kVertical, 1);
        grid->setVSpace(10);
        grid->setOnItemClick([this](GridView* from, long position) {
            EXPECT_EQ(from, grid);
            clicks.push_back(position);
        });
        adapter = RecordingAdapter::create(grid);
        scene()->addChild(grid);
    }

    // Names each item by its position from 1, so "down 2" in the log and a click on 2 mean the
    // same item.
    void fill(int count) {
        std::vector<Node*> items;
        for (int i = 0; i < count; ++i) {
            Sprite* item = Sprite::create(i % 2 == 0 ? "grid/even.png" : "grid/odd.png");
            item->setName(std::to_string(i + 1));
            items.push_back(item);
        }
        adapter->setDatas(items);
        frames(1); // laid out at the draw
    }

    // Equals 300 plus the content offset. Ten items and nine gaps make 1090 points, less the
    // view's 300 leaves 790 to scroll, so y runs from 300 to 1090.
    float containerY() const { return grid->getContainer()->getPositionY(); }

    GridView* grid = nullptr;
    RecordingAdapter* adapter = nullptr;
    std::vector<long> clicks;
};

// The opacity is read before any frame runs, which ties the press to the touch itself; the click
// likewise has to arrive with the release.
TEST_F(GridViewTest, TapPressesReleasesAndReportsFromOne) {
    fill(10);
    down({320, 470}); // item 2
    EXPECT_EQ(grid->getItemNode(2)->getOpacity(), Adapter::kPressedOpacity);
    frames(1);
    up({320, 470});
    EXPECT_EQ(adapter->calls, (std::vector<std::string>{"down 2", "up 2"}));
    EXPECT_EQ(clicks, std::vector<long>{2});
    EXPECT_EQ(grid->getItemNode(2)->getOpacity(), 255);
}

// Total travel decides between tap and drag: two moves make 8 points and stay a tap, three make 12
// and turn the release into a cancel. Six moves show that the cancel is not sent twice.
TEST_F(GridViewTest, PressTurnsIntoADragAfterTenPointsOfTotalTravel) {
    fill(10);
    struct Case {
        int moves; // of 4 points each
        std::vector<std::string> calls;
        std::vector<long> clicks;
    };
    const Case cases[] = {
        {2, {"down 1", "up 1"}, {1}}, // 8 points: still a tap
        {3, {"down 1", "cancel 1"}, {}},
        {6, {"down 1", "cancel 1"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.moves << " moves");
        grid->setContentOffset(0);
        adapter->calls.clear();
        clicks.clear();
        down({320, 560});
        dragSteps({320, 560}, {320, 560 + 4.0f * c.moves}, c.moves);
        up({320, 560 + 4.0f * c.moves});
        frames(30);
        EXPECT_EQ(adapter->calls, c.calls);
        EXPECT_EQ(clicks, c.clicks);
    }
}

// The container follows the finger one for one, from 300 to 500. After the release it must go on
// the same way, come to rest within 61 frames and then hold its place.
TEST_F(GridViewTest, DragScrollsWithInertiaAndStopsInsideItsBounds) {
    fill(10);
    down({320, 400});
    dragSteps({320, 400}, {320, 600}, 10);
    EXPECT_FLOAT_EQ(containerY(), 500);
    up({320, 600});
    frames(1);
    const float coasting = containerY();
    EXPECT_GT(coasting, 500);
    frames(60);
    const float stopped = containerY();
    EXPECT_GT(stopped, coasting);
    frames(30);
    EXPECT_FLOAT_EQ(containerY(), stopped);
    EXPECT_FALSE(grid->isOutOfOffset());
    // The sixth item (centre 580 - 550 + scroll) is now under the finger's old place.
    const float itemSixY = 580 - 5 * 110 + (stopped - 300);
    // The centre of item 6 is in view only if the container stopped between 600 and 900: at 600 it
    // lies at 30 + 300 = 330, the bottom edge. So this pixel also bounds the coasting.
    auto frame = drawFrame();
    EXPECT_TRUE(near(at(*frame, 320, itemSixY), kOdd));
}

// Pulling down at the start of the list moves the container 60 points past its limit, from 300 to
// 240. A release outside the grid must still send it back: after 9 frames it is on its way, after
// 21 it has arrived.
TEST_F(GridViewTest, DragLeavingTheGridStopsTheContentAndReleaseBouncesBack) {
    fill(10);
    down({320, 620});
    dragSteps({320, 620}, {320, 560}, 3); // pulls the top 60 points down
    EXPECT_FLOAT_EQ(containerY(), 240);
    move({460, 540}); // outside the grid: the content stays
    frames(1);
    move({470, 500});
    const float held = containerY();
    up({470, 500});
    frames(9);
    EXPECT_LT(containerY(), 300);
    frames(12); // about 0.3 s after the release
    EXPECT_FLOAT_EQ(containerY(), 300);
    EXPECT_FALSE(grid->isOutOfOffset());
    EXPECT_LE(held, 300);
}

// Two items make 210 points in a view of 300, so the maximum offset is 0 and a pull either way is
// out of range. The container still follows the full 100 points before it returns.
TEST_F(GridViewTest, ContentSmallerThanTheViewAlwaysBouncesBack) {
    fill(2);
    EXPECT_FLOAT_EQ(grid->getMaxOffset(), 0);
    for (float dy : {100.0f, -100.0f}) {
        SCOPED_TRACE(dy);
        down({320, 480});
        dragSteps({320, 480}, {320, 480 + dy}, 5);
        EXPECT_FLOAT_EQ(containerY(), 300 + dy);
        up({320, 480 + dy});
        frames(25);
        EXPECT_FLOAT_EQ(containerY(), 300);
    }
}

// Positions outside 1 to the count give null. Removing an item closes the gap, so the one named 3
// moves to position 2.
TEST_F(GridViewTest, ItemPositionsCountFromOne) {
    fill(3);
    EXPECT_EQ(grid->getItemNode(0), nullptr);
    EXPECT_EQ(grid->getItemNode(4), nullptr);
    EXPECT_EQ(grid->getItemNode(1)->getName(), "1");
    EXPECT_EQ(grid->getItemNode(3)->getName(), "3");
    Node* second = grid->getItemNode(2);
    grid->addGridChild(second); // already an item
    EXPECT_EQ(grid->getItemCount(), 3);
    grid->removeItem(second);
    EXPECT_EQ(grid->getItemCount(), 2);
    EXPECT_EQ(grid->getItemNode(2)->getName(), "3");
}

TEST_F(GridViewTest, ScrollToTheStartRunsOnTheThirdUpdateAndLastsItsTime) {
    fill(10);
    EXPECT_FLOAT_EQ(grid->getMaxOffset(), 790);
    grid->setContentOffset(grid->getMaxOffset());
    EXPECT_FLOAT_EQ(containerY(), 1090); // the far end shows
    grid->scrollToLeftAndTop(0.5f, true);
    frames(2);
    EXPECT_FLOAT_EQ(containerY(), 1090);
    frames(1);
    EXPECT_LT(containerY(), 1090);
    frames(15);
    // By now 16 of the 30 frames in 0.5 s have moved the content: 790 * 16 / 30 is about 421, so y
    // is near 669. The check holds only for constant speed.
    EXPECT_NEAR(containerY(), 1090 - 790.0f * 16 / 30, 1.0);
    frames(16);
    EXPECT_FLOAT_EQ(containerY(), 300);
    EXPECT_FLOAT_EQ(grid->getContentOffset(), 0);
    // A later request runs on the second update.
    grid->scrollToRightAndBottom(0.5f, true);
    frames(1);
    EXPECT_FLOAT_EQ(containerY(), 300);
    frames(1);
    EXPECT_GT(containerY(), 300);
    frames(31);
    EXPECT_FLOAT_EQ(containerY(), 1090);
}

// The grid is made visible again before touch is disabled, so the second half tests that switch
// alone.
TEST_F(GridViewTest, HiddenGridTakesNoTouch) {
    fill(3);
    grid->setVisible(false);
    down({320, 580});
    up({320, 580});
    EXPECT_TRUE(adapter->calls.empty());
    EXPECT_TRUE(clicks.empty());
    grid->setVisible(true);
    grid->setTouchEnabled(false);
    EXPECT_FALSE(grid->isTouchEnabled());
    down({320, 580});
    up({320, 580});
    EXPECT_TRUE(clicks.empty());
}

// The black samples lie where an item would show without the clip: item 3 spans 310 to 410, and at
// offset 50 item 1 spans 580 to 680.
TEST_F(GridViewTest, NothingIsDrawnOutsideTheGrid) {
    fill(10);
    auto frame = drawFrame();
    // The third item reaches below the grid's bottom edge at 330.
    EXPECT_TRUE(near(at(*frame, 320, 345), kEven));
    EXPECT_TRUE(near(at(*frame, 320, 316), Color4B::BLACK));
    EXPECT_TRUE(near(at(*frame, 320, 530 + 40), kEven));
    // Scrolled so the first item rises above the top edge at 630.
    grid->setContentOffset(50);
    frame = drawFrame();
    EXPECT_TRUE(near(at(*frame, 320, 620), kEven));
    EXPECT_TRUE(near(at(*frame, 320, 650), Color4B::BLACK));
}

TEST_F(GridViewTest, ClipsInsideAnEnclosingClipAndRestoresIt) {
    picture("grid/big.png", 300, 300, kEven);
    picture("grid/bar.png", 400, 40, kBar);
    // An enclosing clip x 170..470, y 330..630.
    ScrollViewNode* outer = ScrollViewNode::create(Size(300, 300));
    outer->setPosition(170, 330);
    outer->setTouchEnabled(false);
    scene()->addChild(outer);
    GridView* inner = GridView::create(Size(100, 100));
    inner->setPosition(150, 150); // x 270..370, y 430..530
    inner->addGridChild(Sprite::create("grid/big.png"));
    outer->getContainer()->addChild(inner, 1);
    // The bar shows which clip holds after the inner grid: x 200 is outside the inner box but
    // inside the outer one, so the bar shows; 150 and 490 are on the bar but outside the outer
    // clip.
    Sprite* bar = Sprite::create("grid/bar.png"); // drawn after the inner grid
    bar->setPosition(150, 20);                    // x 120..520, y 330..370
    outer->getContainer()->addChild(bar, 2);
    grid->setVisible(false);
    auto frame = drawFrame();
    EXPECT_TRUE(near(at(*frame, 320, 480), kEven));
    EXPECT_TRUE(near(at(*frame, 320, 420), Color4B::BLACK));
    EXPECT_TRUE(near(at(*frame, 390, 480), Color4B::BLACK));
    // After the inner grid the enclosing clip holds again, not no clip at all.
    EXPECT_TRUE(near(at(*frame, 200, 350), kBar));
    EXPECT_TRUE(near(at(*frame, 150, 350), Color4B::BLACK));
    EXPECT_TRUE(near(at(*frame, 490, 350), Color4B::BLACK));
}

// At half scale item 3 spans 395 to 445, so 398 is on the item but below the clip. The tap at x
// 380 would hit the unscaled grid, which reaches 420, but misses the scaled one, which ends at
// 370.
TEST_F(GridViewTest, ClipFollowsTheScaleOfTheGridAndItsParents) {
    fill(10);
    grid->setScale(0.5f); // 100 x 150 around the centre: x 270..370, y 405..555
    auto frame = drawFrame();
    // The third item reaches below the scaled bottom edge at 405.
    EXPECT_TRUE(near(at(*frame, 320, 412), kEven));
    EXPECT_TRUE(near(at(*frame, 320, 398), Color4B::BLACK));
    // A tap uses the same rectangle.
    down({380, 545});
    up({380, 545});
    EXPECT_TRUE(clicks.empty());
    down({320, 545});
    up({320, 545});
    EXPECT_EQ(clicks, std::vector<long>{1});
}

TEST_F(GridViewTest, HorizontalStripLaysItemsOutInOneRow) {
    picture("grid/icon.png", 80, 60, kOdd);
    GridView* strip = GridView::create(Size(400, 100));
    strip->setDirection(GridView::kHorizontal, 1);
    strip->setMarginTop(15);
    strip->setHSpace(15);
    for (int i = 0; i < 3; ++i) {
        strip->addGridChild(Sprite::create("grid/icon.png"));
    }
    strip->setPosition(320, 800);
    scene()->addChild(strip);
    // Opened before the frame, because the layout done at the draw is what logs the positions.
    LogCapture log;
    frames(1);
    for (int i = 0; i < 3; ++i) {
        // The first centre is half a width in, 40, and each step is 80 + 15 = 95. From the top, y
        // is 100 - 15 - 30 = 55.
        EXPECT_EQ(strip->getItemNode(i + 1)->getPosition(), Vec2(40.0f + 95.0f * i, 55.0f));
    }
    EXPECT_TRUE(log.contains("x = 135.000000,y = 55.000000"));
    EXPECT_FLOAT_EQ(strip->getMaxOffset(), 0);
    // Nine icons overflow the strip: the far end lies 9 * 80 + 8 * 15 - 400 to the left.
    for (int i = 0; i < 6; ++i) {
        strip->addGridChild(Sprite::create("grid/icon.png"));
    }
    frames(1);
    EXPECT_FLOAT_EQ(strip->getMaxOffset(), -440);
    strip->setContentOffset(-100);
    // Horizontal offsets are negative: the range here is -440 to 0, so -100 is inside it and -500
    // beyond.
    EXPECT_FLOAT_EQ(strip->getContentOffset(), -100);
    EXPECT_FALSE(strip->isOutOfOffset());
    strip->setContentOffset(-500);
    EXPECT_TRUE(strip->isOutOfOffset());
}

TEST_F(GridViewTest, AdapterGoesWithItsGrid) {
    // This reference keeps the adapter alive after the grid has gone, so its cleared grid pointer
    // can be read.
    RefPtr<RecordingAdapter> kept(adapter);
    EXPECT_EQ(adapter->getGridView(), grid);
    grid->removeFromParent();
    frames(1);
    EXPECT_EQ(kept->getGridView(), nullptr);
    kept->addData(Sprite::create("grid/even.png")); // no grid to reach: harmless
    EXPECT_EQ(kept->getCount(), 1);
}

} // namespace
