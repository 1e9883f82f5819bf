#include "Classes/components/PageViewer.h"

#include "WidgetStageFixture.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Sprite.h"
#include "engine/base/LogCapture.h"

#include <optional>

using namespace engine;

namespace {

const Color4B kItemColor(40, 200, 60, 255);
const Color4B kDotColor(120, 120, 120, 255);
const Color4B kMarkColor(230, 30, 30, 255);

struct Click {
    Node* item;
    int page;
    int index;
};

// A viewer 640 x 150 centred at (320, 200): its lower-left corner is (0, 125).
class PageViewerTest : public WidgetStageFixture {
protected:
    void SetUp() override {
        WidgetStageFixture::SetUp();
        item_ = picture("items/item.png", 100, 100, kItemColor);
        viewer = PageViewer::create(150);
        ASSERT_NE(viewer, nullptr);
        viewer->setPosition(320, 200);
        viewer->setMarginBottom(20);
        viewer->setItemClickDelegate([this](Node* item, int page, int index) {
            clicks.push_back({item, page, index});
        });
        viewer->pageChangeCallback = [this](int page) { pageChanges.push_back(page); };
        scene()->addChild(viewer);
    }

    Sprite* newItem() { return Sprite::create(item_); }

    // One item per page; the item of page p (from 1) is items[p - 1].
    void addPages(int count) {
        for (int i = 0; i < count; ++i) {
            items.push_back(newItem());
            viewer->addItem(items.back());
        }
        frames(1);
    }

    float pageX(int page) const { return viewer->getPage(page)->getPositionX(); }

    // A drag from a point of the viewer that holds no item, in moves of at most 10 points.
    void swipe(float dx) {
        const Vec2 start(60, 260);
        down(start);
        const int steps = static_cast<int>(std::ceil(std::fabs(dx) / 10.0f));
        dragSteps(start, start + Vec2(dx, 0), steps);
        up(start + Vec2(dx, 0));
    }

    PageViewer* viewer = nullptr;
    std::vector<Sprite*> items;
    std::vector<Click> clicks;
    std::vector<int> pageChanges;
    std::string item_;
};

TEST_F(PageViewerTest, ItemsAreSpreadEvenlyAcrossTheirPage) {
    const std::vector<std::vector<float>> expected = {{320}, {160, 480}, {640.0f / 6, 320, 640.0f * 5 / 6}};
    for (std::size_t n = 1; n <= expected.size(); ++n) {
        viewer->addItem(newItem(), 1);
        const auto onPage = viewer->getPageItems(1);
        ASSERT_EQ(onPage.size(), n);
        for (std::size_t i = 0; i < n; ++i) {
            SCOPED_TRACE(testing::Message() << n << " items, item " << i);
            EXPECT_NEAR(onPage[i]->getPositionX(), expected[n - 1][i], 0.01);
            EXPECT_FLOAT_EQ(onPage[i]->getPositionY(), 20);
            EXPECT_EQ(onPage[i]->getAnchorPoint(), Vec2::ANCHOR_MIDDLE_BOTTOM);
        }
    }
    EXPECT_EQ(viewer->getPageCount(), 1);
    // What the player sees: three items on the strip, gaps between them.
    auto frame = drawFrame();
    EXPECT_TRUE(near(at(*frame, 640.0f / 6, 195), kItemColor));
    EXPECT_TRUE(near(at(*frame, 320, 195), kItemColor));
    EXPECT_FALSE(near(at(*frame, 215, 195), kItemColor));
}

TEST_F(PageViewerTest, PagesAndItemsAreNumberedFromOne) {
    Sprite* first = newItem();
    Sprite* beyond = newItem();
    Sprite* appended = newItem();
    viewer->addItem(first, 1);  // no page yet: opens page 1
    viewer->addItem(beyond, 5); // beyond the last page: opens page 2
    viewer->addItem(appended);  // always a new page
    EXPECT_EQ(viewer->getPageCount(), 3);
    EXPECT_EQ(viewer->getItem(1, 1), first);
    EXPECT_EQ(viewer->getItem(2, 1), beyond);
    EXPECT_EQ(viewer->getItem(3, 1), appended);
    for (auto [page, index] : {std::pair{0, 1}, {4, 1}, {1, 0}, {1, 2}}) {
        EXPECT_EQ(viewer->getItem(page, index), nullptr) << page << "/" << index;
    }
    EXPECT_TRUE(viewer->getPageItems(0).empty());
    EXPECT_TRUE(viewer->getPageItems(4).empty());
    EXPECT_EQ(viewer->getPageItems(2), std::vector<Node*>{beyond});
}

struct SwipeCase {
    int startPage;
    float dx;
    int endPage;
    std::vector<int> callbacks;
};

TEST_F(PageViewerTest, SwipeOfATenthTurnsThePageAndShorterOnesSnapBack) {
    addPages(3);
    const SwipeCase cases[] = {
        {1, -50, 1, {}},                  // less than a tenth of 640
        {1, -70, 2, {2}},                 // a tenth or more turns
        {2, 70, 1, {1}},  {1, 70, 1, {}}, // nothing before the first page
        {3, -70, 3, {}},                  // nothing after the last page
    };
    for (const SwipeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "from page " << c.startPage << " by " << c.dx);
        viewer->setPage(c.startPage);
        frames(1);
        pageChanges.clear();
        swipe(c.dx);
        // The callback comes with the release, before the snap has moved anything.
        EXPECT_EQ(pageChanges, c.callbacks);
        frames(14); // a snap takes 0.2 s
        EXPECT_EQ(viewer->getCurPageIndex(), c.endPage - 1);
        for (int p = 1; p <= 3; ++p) {
            EXPECT_NEAR(pageX(p), (p - c.endPage) * 640.0f, 0.05) << "page " << p;
        }
        EXPECT_EQ(pageChanges, c.callbacks);
    }
    EXPECT_TRUE(clicks.empty());
}

TEST_F(PageViewerTest, SnapTakesAFifthOfASecondAndTheDotsFollow) {
    picture("dots/dot.png", 20, 20, kDotColor);
    picture("dots/mark.png", 20, 20, kMarkColor);
    viewer->setIndicate("dots/dot.png", "dots/mark.png");
    addPages(3);
    ASSERT_EQ(viewer->getDots().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(viewer->getDots()[i]->getPosition(), Vec2(280.0f + 40.0f * i, 10.0f));
    }
    swipe(-80);
    const float released = pageX(2);
    frames(6); // half way through the snap
    EXPECT_LT(pageX(2), released);
    EXPECT_GT(pageX(2), 0.0f);
    frames(7);
    EXPECT_NEAR(pageX(2), 0.0f, 0.05);
    // Page 2's item in the middle of the screen, and the red mark on the second dot.
    auto frame = drawFrame();
    EXPECT_TRUE(near(at(*frame, 320, 195), kItemColor));
    EXPECT_TRUE(near(at(*frame, 321, 135), kMarkColor));
    EXPECT_TRUE(near(at(*frame, 281, 135), kDotColor));
    EXPECT_TRUE(near(at(*frame, 361, 135), kDotColor));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(viewer->getDots()[i]->getChildByTag(PageViewer::kSelectedDotTag)->isVisible(), i == 1);
    }
}

TEST_F(PageViewerTest, TapOnAnItemDimsItAndReportsZeroBasedNumbers) {
    addPages(2);
    Sprite* second = newItem();
    viewer->addItem(second, 2);
    viewer->setPage(2);
    frames(1);
    // Page 2 holds two items, at x 160 and 480.
    for (bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "lifted");
        clicks.clear();
        down({480, 195});
        EXPECT_EQ(second->getOpacity(), 127);
        frames(1);
        cancelled ? cancel({480, 195}) : up({480, 195});
        EXPECT_EQ(second->getOpacity(), 255);
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_EQ(clicks[0].item, second);
        EXPECT_EQ(clicks[0].page, 1);
        EXPECT_EQ(clicks[0].index, 1);
    }
    EXPECT_EQ(viewer->getItem(2, 2), second);
}

TEST_F(PageViewerTest, OnlyOneMoveEventOfMoreThanTenPointsCancelsAPress) {
    addPages(2);
    Sprite* item = items[0];
    // Slow: nine moves of 8 points each never cancel the press, and the pages stay.
    down({320, 195});
    dragSteps({320, 195}, {248, 195}, 9);
    EXPECT_EQ(item->getOpacity(), 127);
    EXPECT_FLOAT_EQ(pageX(1), 0.0f);
    up({248, 195});
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].item, item);
    // Fast: one move of 12 points turns the press into a drag.
    clicks.clear();
    down({320, 195});
    move({308, 195});
    EXPECT_EQ(item->getOpacity(), 255);
    EXPECT_FLOAT_EQ(pageX(1), -12.0f);
    up({308, 195});
    frames(14);
    EXPECT_TRUE(clicks.empty());
    EXPECT_NEAR(pageX(1), 0.0f, 0.05);
}

TEST_F(PageViewerTest, ASinglePageNeverScrollsButItsItemsStillClick) {
    addPages(1);
    swipe(-300);
    frames(14);
    EXPECT_FLOAT_EQ(pageX(1), 0.0f);
    EXPECT_TRUE(pageChanges.empty());
    down({320, 195});
    up({320, 195});
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].page, 0);
    EXPECT_EQ(clicks[0].index, 0);
}

TEST_F(PageViewerTest, DragPullsTheEndPagesAtMostHalfAWidth) {
    addPages(2);
    swipe(400); // right, beyond the first page
    EXPECT_NEAR(pageX(1), 320.0f, 0.05);
    frames(14);
    viewer->setPage(2);
    frames(1);
    swipe(-400); // left, beyond the last page
    EXPECT_NEAR(pageX(2), -320.0f, 0.05);
    frames(14);
    EXPECT_NEAR(pageX(2), 0.0f, 0.05);
}

TEST_F(PageViewerTest, ScrollToPage) {
    addPages(3);
    std::vector<int> done;
    auto record = [&done](int page) { done.push_back(page); };
    // Out of range or negative time: nothing at all.
    viewer->scrollToPage(0, 0, record);
    viewer->scrollToPage(4, 0, record);
    viewer->scrollToPage(2, -1, record);
    frames(2);
    EXPECT_TRUE(done.empty());
    EXPECT_EQ(viewer->getCurPageIndex(), 0);
    // No time: a jump and the call at once, no page-change callback.
    viewer->scrollToPage(3, 0, record);
    EXPECT_EQ(done, std::vector<int>{3});
    EXPECT_EQ(viewer->getCurPageIndex(), 2);
    frames(1);
    EXPECT_FLOAT_EQ(pageX(3), 0.0f);
    // Over a second: slides back and calls when the second is over.
    done.clear();
    viewer->scrollToPage(1, 1.0f, record);
    frames(30);
    EXPECT_NEAR(pageX(1), -640.0f, 0.5);
    frames(27);
    EXPECT_TRUE(done.empty());
    frames(4);
    EXPECT_EQ(done, std::vector<int>{1});
    EXPECT_NEAR(pageX(1), 0.0f, 0.05);
    EXPECT_TRUE(pageChanges.empty());
}

TEST_F(PageViewerTest, ScrollCallbackEndsWithTheViewer) {
    addPages(2);
    bool called = false;
    viewer->scrollToPage(2, 0.5f, [&called](int) { called = true; });
    viewer->removeFromParent();
    viewer = nullptr;
    frames(60);
    EXPECT_FALSE(called);
}

TEST_F(PageViewerTest, MissingDotPicturesAreLogged) {
    LogCapture log;
    viewer->setIndicate("content/public/point_1.png", "content/public/point_2.png");
    EXPECT_TRUE(log.contains("not found img:content/public/point_1.png"));
    addPages(2);
    EXPECT_TRUE(viewer->getDots().empty());
    // A missing selected mark still gives each dot an (empty) mark.
    picture("dots/dot.png", 20, 20, kDotColor);
    log.clear();
    viewer->setIndicate("dots/dot.png", "dots/none.png");
    EXPECT_TRUE(log.contains("not found img:dots/none.png"));
    ASSERT_EQ(viewer->getDots().size(), 2u);
    EXPECT_NE(viewer->getDots()[1]->getChildByTag(PageViewer::kSelectedDotTag), nullptr);
}

TEST_F(PageViewerTest, HiddenViewerTakesNoTouch) {
    addPages(2);
    Layer* holder = Layer::create();
    RefPtr<PageViewer> keep(viewer);
    viewer->removeFromParent();
    holder->addChild(viewer);
    scene()->addChild(holder);
    frames(1);
    for (Node* hidden : {static_cast<Node*>(viewer), static_cast<Node*>(holder)}) {
        hidden->setVisible(false);
        down({320, 195});
        EXPECT_EQ(items[0]->getOpacity(), 255);
        up({320, 195});
        hidden->setVisible(true);
    }
    EXPECT_TRUE(clicks.empty());
}

TEST_F(PageViewerTest, ReleaseBeforeTheDrawAfterSetPageBeyondTheLastIsSafe) {
    addPages(3);
    LogCapture log;
    // A press on the item of page 1, then a page beyond the last named before any draw.
    down({320, 195});
    EXPECT_EQ(items[0]->getOpacity(), 127);
    viewer->setPage(7);
    up({320, 195});
    EXPECT_EQ(items[0]->getOpacity(), 255);
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(log.contains("out of range"));
    // A swipe released before the draw as well.
    log.clear();
    viewer->setPage(9);
    down({60, 260});
    move({50, 260});
    up({50, 260});
    EXPECT_TRUE(log.contains("out of range"));
    EXPECT_TRUE(pageChanges.empty());
    // The draw then settles on the last page.
    frames(1);
    EXPECT_EQ(viewer->getCurPageIndex(), 2);
    EXPECT_FLOAT_EQ(pageX(3), 0.0f);
}

} // namespace
