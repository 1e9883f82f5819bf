/*
 * Touches on a paged tool bar are checked from two sides: page positions and the page callback
 * show what the bar did, and the journal shows what reached the tools. The bar lies above the
 * content layer and shares its touches with the tool manager, so a press on a bar tool may end as
 * a tap, a drag of the tool or a swipe of the pages. Once the finger has gone 10 points, its
 * direction decides between the last two. Page jumps need a frame before positions are read, and a
 * released swipe needs time to glide.
 */
#include "ToolStage.h"

#include "Classes/components/runtimetool/ToolPageControl.h"
#include "engine/base/LogCapture.h"
#include "engine/renderer/Image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Vec2;
using tooltest::ToolStage;

namespace {

// Also the distance between neighbouring pages; a tenth of it, 64 points, is the swipe that turns
// a page.
constexpr float kWidth = 640.0f;

// A bar of 300 points at the bottom of the screen, above the content layer, with two recording
// tools on each of its pages.
class ToolPageControlTest : public ToolStage {
protected:
    void SetUp() override {
        ToolStage::SetUp();
        recordCallbacks();
        picture("tools/dot.png", 20, 20);
        picture("tools/dot_on.png", 12, 12);
    }
    // Kept apart from SetUp because a test that destroys the manager has to set the callbacks
    // again on the new one. No move callback is set, so the journals here show "logic move"
    // without "move cb".
    static void recordCallbacks() {
        manager()->setToolBeginCallback([](Tool*) { tooltest::journal().push_back("begin cb"); });
        manager()->setToolEndCallback([](Tool*) { tooltest::journal().push_back("end cb"); });
        manager()->setToolClickCallback([](Tool*) { tooltest::journal().push_back("click cb"); });
    }

    // Pages are counted from 0 when tools are added, but from 1 in getTool, setPage and the page
    // callback. The old bar is not removed here, so a test that calls this twice must take it out
    // of the scene itself.
    ToolPageControl* makeBar(int pages) {
        bar = ToolPageControl::create(300);
        bar->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
        bar->setPosition(320, 0);
        bar->setPageChaneCallback([this](int page) { pageCalls.push_back(page); });
        scene()->addChild(bar, 10);
        for (int page = 0; page < pages; ++page) {
            for (int i = 0; i < 2; ++i) {
                Tool* tool = recordingTool(Vec2::ZERO);
                // recordingTool has put the tool into the content layer, and a node can have one
                // parent only, so it is taken out before the bar adds it.
                tool->removeFromParent();
                bar->addTool(tool, page);
            }
        }
        // One frame lets the bar lay out its pages; what creating the tools wrote is then dropped,
        // so tests start with an empty journal.
        frames(1);
        takeJournal();
        return bar;
    }
    // Takes a page number counted from 1, which must exist. The page on show stands at 0, and the
    // one after it at 640.
    float pageX(int page) const {
        return bar->getPages()[static_cast<std::size_t>(page - 1)]->getPositionX();
    }

    // A drag along the steps from the start, one event per step, then a release.
    void drag(Vec2 start, const std::vector<Vec2>& steps, bool thenRelease = true) {
        press(start);
        Vec2 at = start;
        // Steps add up: {12, 0} then {-10, 10} ends at (2, 10) from the start, not at (-10, 10).
        for (const Vec2& step : steps) {
            at += step;
            moveTo(at);
        }
        // Without the release the finger stays down, and the test has to lift it itself.
        if (thenRelease) {
            release(at);
        }
    }

    ToolPageControl* bar = nullptr;
    std::vector<int> pageCalls;
};

const Vec2 kEmptySpot(320, 200); // inside the bar, above its tools
const Vec2 kFirstTool(160, 50);  // page 1's first tool: x = W / 4, bottoms on the bar's bottom

TEST_F(ToolPageControlTest, ToolsAreSpreadOverTheirPagesAndStayVisible) {
    makeBar(2);
    ASSERT_EQ(bar->getPageCount(), 2);
    EXPECT_TRUE(bar->isMultiPage());
    // Two tools stand at one and three quarters of the page: 640 / 4 = 160 and 640 x 3 / 4 = 480.
    EXPECT_EQ(bar->getTool(1, 1)->getPosition(), Vec2(160, 0));
    EXPECT_EQ(bar->getTool(1, 2)->getPosition(), Vec2(480, 0));
    EXPECT_EQ(bar->getTool(1, 1)->getAnchorPoint(), Vec2::ANCHOR_MIDDLE_BOTTOM);
    // The first argument is the page and the second the tool's place on it. A number outside
    // either range, 0 included, gives null.
    EXPECT_EQ(bar->getTool(3, 1), nullptr);
    EXPECT_EQ(bar->getTool(1, 3), nullptr);
    EXPECT_EQ(bar->getTool(0, 1), nullptr);
    EXPECT_EQ(pageX(2), kWidth);
    // The clear bar passes neither its alpha nor its yellow to the tools.
    EXPECT_EQ(bar->getTool(1, 1)->getNormalSprite()->getDisplayedOpacity(), 255);
    EXPECT_EQ(bar->getTool(1, 1)->getNormalSprite()->getDisplayedColor(), engine::Color3B(255, 255, 255));
    engine::RefPtr<engine::Image> frame = rendering_->readFrame();
    // The frame's rows count down from the top, so y 50 becomes 12 at quarter scale and then row
    // 228.
    const engine::Color4B spot = frame->getPixel(40, 240 - 12); // (160, 50) at a quarter scale
    // Proves that the picture was drawn at all; an undrawn black pixel would also have equal red
    // and blue.
    EXPECT_GT(spot.r, 100);
    EXPECT_EQ(spot.r, spot.b) << "no yellow tint";

    bar->getTool(1, 1)->setToolTag("sponge");
    EXPECT_EQ(bar->getTool("sponge"), bar->getTool(1, 1));
    EXPECT_EQ(bar->getTool(1, "sponge"), bar->getTool(1, 1));
    // With a page given, the tag is looked up on that page alone, although the whole bar knows it.
    EXPECT_EQ(bar->getTool(2, "sponge"), nullptr);
}

TEST_F(ToolPageControlTest, SwipesTurnPagesPastATenthOfTheWidth) {
    struct SwipeCase {
        const char* name;
        int startPage;
        float dx; // in steps of at most 20 points
        int endPage;
        std::vector<int> callbacks;
    };
    // The limit itself counts as a turn: 64 points turn the page and 63 do not. At the first and
    // last page even 200 points change nothing and report nothing.
    const std::vector<SwipeCase> cases = {
        {"exactly a tenth to the left turns", 1, -64, 2, {2}},
        {"just inside a tenth glides back", 1, -63, 1, {}},
        {"a tenth to the right turns back", 2, 64, 1, {1}},
        {"no page before the first", 1, 200, 1, {}},
        {"no page after the last", 3, -200, 3, {}},
    };
    makeBar(3);
    for (const SwipeCase& c : cases) {
        SCOPED_TRACE(c.name);
        bar->setPage(c.startPage);
        // setPage moves the pages at the next draw, so the swipe must not begin before it.
        frames(1);
        pageCalls.clear();
        std::vector<Vec2> steps;
        for (float left = c.dx; left != 0.0f;) {
            // Takes 16 points at a time and then the rest: 63 becomes 16, 16, 16, 15. The last
            // step equals what is left, so the loop ends on exactly 0.
            const float step = left > 0 ? std::min(left, 16.0f) : std::max(left, -16.0f);
            steps.emplace_back(step, 0.0f);
            left -= step;
        }
        drag(kEmptySpot, steps);
        // Long enough for the glide after the release to finish, so the position can be compared
        // exactly.
        seconds(0.3);
        EXPECT_EQ(bar->getCurPageIndex(), c.endPage);
        EXPECT_EQ(pageX(c.endPage), 0.0f);
        EXPECT_EQ(pageCalls, c.callbacks);
        EXPECT_TRUE(takeJournal().empty()) << "no tool was touched";
    }
}

TEST_F(ToolPageControlTest, EndPagesArePulledAtMostHalfABarWidth) {
    makeBar(2);
    // Thirty steps of 20 pull 600 points, but the page stops at 320 and waits there while the
    // finger is down.
    drag(kEmptySpot, std::vector<Vec2>(30, Vec2(20, 0)), false);
    EXPECT_EQ(pageX(1), kWidth / 2.0f);
    release(kEmptySpot + Vec2(600, 0));
    seconds(0.3);
    EXPECT_EQ(pageX(1), 0.0f);

    bar->setPage(2);
    frames(1);
    drag(kEmptySpot, std::vector<Vec2>(30, Vec2(-20, 0)), false);
    EXPECT_EQ(pageX(2), -kWidth / 2.0f);
    release(kEmptySpot);
    seconds(0.3);
    EXPECT_EQ(pageX(2), 0.0f);
    // Both pulls were far longer than a tenth of the width, yet gliding back to the same page is
    // not a page change.
    EXPECT_TRUE(pageCalls.empty());
}

TEST_F(ToolPageControlTest, CodeJumpsAndGlides) {
    makeBar(3);
    bar->setPage(3);
    // The page number changes at once; the positions below follow with the next frame.
    EXPECT_EQ(bar->getCurPageIndex(), 3);
    frames(1);
    EXPECT_EQ(pageX(3), 0.0f);
    EXPECT_EQ(pageX(1), -2 * kWidth);
    bar->setPage(0); // below 1 is the first page
    frames(1);
    EXPECT_EQ(pageX(1), 0.0f);
    bar->setPage(9); // past the last: clamped at the next draw
    frames(1);
    EXPECT_EQ(bar->getCurPageIndex(), 3);

    std::vector<int> done;
    // Page 5 does not exist and the next call's duration is negative. Both are ignored: no glide
    // starts and their callbacks never run, as the later check for {1} shows.
    bar->scrollToPage(5, 1.0f, [&done](int page) { done.push_back(page); });
    bar->scrollToPage(1, -1.0f, [&done](int page) { done.push_back(page); });
    EXPECT_FALSE(bar->isAutoScrolling());
    bar->scrollToPage(1, 1.0f, [&done](int page) { done.push_back(page); });
    seconds(0.5);
    // Page 1 starts two widths to the left, at -1280, so half way through an even glide it is at
    // -640. The tolerance leaves room for the frame step.
    EXPECT_NEAR(pageX(1), -kWidth, 20.0f);
    EXPECT_TRUE(done.empty());
    seconds(0.55);
    EXPECT_EQ(pageX(1), 0.0f);
    EXPECT_EQ(done, std::vector<int>{1});
    // A duration of 0 finishes inside the call, so the callback has already run at the next line,
    // without a frame.
    bar->scrollToPage(2, 0.0f, [&done](int page) { done.push_back(page); });
    EXPECT_EQ(done, (std::vector<int>{1, 2}));
    EXPECT_TRUE(pageCalls.empty()) << "code turns send no page change";

    // This overload takes a flag in place of a duration. With true, the page callback is told
    // before the call returns, unlike the turns above.
    bar->scrollToPage(3, true);
    EXPECT_EQ(pageCalls, std::vector<int>{3});
}

TEST_F(ToolPageControlTest, PageDotsAreCentredAndShowTheCurrentPage) {
    makeBar(3);
    {
        engine::LogCapture log;
        bar->setIndicate("tools/missing.png", "tools/dot_on.png");
        EXPECT_TRUE(log.contains("not found img:tools/missing.png"));
        // A missing picture leaves the bar without dots and does not stop a later call with good
        // pictures.
        EXPECT_TRUE(bar->getDots().empty());
    }
    bar->setIndicate("tools/dot.png", "tools/dot_on.png");
    bar->setPage(2);
    frames(1);
    ASSERT_EQ(bar->getDots().size(), 3u);
    // Three dots and two gaps of 20 make 100 points, so the row starts at 270 and the first centre
    // is at 280.
    const std::vector<float> xs = {280, 320, 360}; // (640 - (3 x 20 + 2 x 20)) / 2 + 10, then + 40
    for (std::size_t i = 0; i < 3; ++i) {
        engine::Sprite* dot = bar->getDots()[i];
        EXPECT_EQ(dot->getPosition(), Vec2(xs[i], 10));
        EXPECT_EQ(dot->getLocalZOrder(), ToolPageControl::kDotZOrder);
        engine::Node* overlay = dot->getChildByTag(ToolPageControl::kSelectedDotTag);
        ASSERT_NE(overlay, nullptr);
        // Each dot has its own overlay, and the current page is shown by making one of them
        // visible; page 2 is index 1.
        EXPECT_EQ(overlay->isVisible(), i == 1);
    }
    // A page added later gets its dot.
    Tool* tool = Tool::create(kNormal, "", "");
    // Number 5 lies past the end of three pages, and one page is added for it, not enough to fill
    // the gap: the bar then has four dots.
    bar->addTool(tool, 5);
    EXPECT_EQ(bar->getDots().size(), 4u);
}

// pagesMoved tells whether page 1 has left x 0. decided is false for a touch that stayed within 10
// points, whose use by time is still to come.
struct DecisionCase {
    const char* name;
    int pages;
    std::vector<Vec2> steps;
    std::vector<std::string> journal;
    bool pagesMoved;
    bool decided = true;
};

TEST_F(ToolPageControlTest, TheFirstTenPointsDecideBetweenSwipeAndDrag) {
    // (8, 8) is 11.3 points long with equal parts, so a tie goes to the swipe; (3, 11) is 11.4
    // long and mostly upward, so it drags. A swipe puts the tool back with "after" alone, without
    // a logic end or an end callback.
    const std::vector<DecisionCase> cases = {
        {"a flat move swipes: the tool goes back", 2, {{11, 0}, {-20, 0}}, {"before", "after"}, true},
        {"exactly 45 degrees swipes", 2, {{8, 8}, {-20, 0}}, {"before", "after"}, true},
        {"a steep move drags",
         2,
         {{3, 11}, {0, 20}},
         {"before", "logic down", "begin cb", "using", "logic move"},
         false},
        {"a single page always drags",
         1,
         {{11, 0}, {20, 0}},
         {"before", "logic down", "begin cb", "using", "logic move"},
         false},
        {"moves within 10 points reach the manager only", 2, {{5, 0}, {-4, 0}}, {"before"}, false, false},
    };
    for (const DecisionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a new manager, so no touch or registered tool carries over; the callbacks
        // go with the old one and must be set again.
        ToolManager::destroyInstance();
        manager()->registerManager(content, 50);
        recordCallbacks();
        makeBar(c.pages);
        drag(kFirstTool, c.steps, false);
        EXPECT_EQ(takeJournal(), c.journal);
        EXPECT_EQ(pageX(1) != 0.0f, c.pagesMoved);
        // A decided touch never enters its use by time; an undecided one still does.
        seconds(0.4);
        // 0.4 s is past the 0.3 s hold time, so a use timer still running would write to the
        // journal here.
        EXPECT_EQ(takeJournal().empty(), c.decided);
        release(kFirstTool);
        // makeBar overwrites the pointer, and this bar would otherwise stay in the scene and
        // compete for the next row's touches.
        bar->removeFromParent();
    }
}

TEST_F(ToolPageControlTest, ASwipeDriftingThirtyPointsUpTurnsIntoADrag) {
    makeBar(2);
    // Counted from the start, the finger is at (12, 0), (2, 10) and (-8, 20). The first point
    // decides for a swipe, and the 20 points of rise are not yet enough to undo it.
    drag(kFirstTool, {{12, 0}, {-10, 10}, {-10, 10}}, false);
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"before", "after"}));
    moveTo(kFirstTool + Vec2(-8, 30));
    seconds(0.3);
    EXPECT_EQ(pageX(1), 0.0f) << "the pages glide back";
    moveTo(kFirstTool + Vec2(-8, 60));
    moveTo(kFirstTool + Vec2(-8, 90));
    // The tool was put back with "after" when the swipe began, and "before" does not run again
    // when it is picked up for the drag.
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"logic down", "begin cb", "using", "logic move"}));
    release(kFirstTool + Vec2(-8, 90));
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"logic up", "after", "end cb"}));
    EXPECT_TRUE(pageCalls.empty());
}

TEST_F(ToolPageControlTest, ACancelledTouchOnABarToolIsNoTap) {
    makeBar(2);
    press(kFirstTool);
    cancel(kFirstTool);
    // The finger never moved, as in a tap, yet the cancel ends the tool without a click. The tap
    // that follows shows that the bar is ready for use again.
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"before", "logic up", "after", "end cb"}));
    press(kFirstTool);
    release(kFirstTool);
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"before", "logic click", "click cb", "click"}));
}

TEST_F(ToolPageControlTest, TheBarFollowsOnlyTheTouchItClaimedLast) {
    makeBar(2);
    // Finger 0 pulls the first tool out of the bar.
    press(kFirstTool, 0);
    moveTo(kFirstTool + Vec2(0, 12), 0);
    moveTo(kFirstTool + Vec2(0, 40), 0);
    EXPECT_EQ(takeJournal(),
              (std::vector<std::string>{"before", "logic down", "begin cb", "using", "logic move"}));
    // Finger 1 lands on the bar: the first finger's use is cut short.
    press(kEmptySpot, 1);
    // No "before" follows, as finger 1 touched no tool. The cancel event is missing because this
    // fixture does not listen for it.
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"logic up", "after"}));
    // Finger 0 neither swipes the pages nor drives or ends the tool any more.
    moveTo(kFirstTool + Vec2(-60, 40), 0);
    moveTo(kFirstTool + Vec2(-120, 40), 0);
    release(kFirstTool + Vec2(-120, 40), 0);
    // Finger 0 went 120 points to the left, more than enough to turn a page, so an unmoved page
    // shows that its events were dropped.
    EXPECT_EQ(pageX(1), 0.0f);
    EXPECT_TRUE(takeJournal().empty());
    // Finger 1 swipes.
    moveTo(kEmptySpot + Vec2(-40, 0), 1);
    moveTo(kEmptySpot + Vec2(-80, 0), 1);
    // The page follows the finger one to one; at 80 points it is past the limit of 64, so the
    // release turns to page 2.
    EXPECT_EQ(pageX(1), -80.0f);
    release(kEmptySpot + Vec2(-80, 0), 1);
    seconds(0.3);
    EXPECT_EQ(bar->getCurPageIndex(), 2);
    EXPECT_EQ(pageCalls, std::vector<int>{2});
}

TEST_F(ToolPageControlTest, ATouchOnTheBarAwayFromItsToolsLeavesNoScrollBehind) {
    makeBar(2);
    Tool* above = recordingTool(Vec2(320, 600)); // in the content layer, above the bar
    std::vector<Tool*> refused;
    manager()->setTouchToolCallback([](Tool*) { return false; });
    manager()->setToolNotUseCallback([&refused](Tool* t) { refused.push_back(t); });
    // The bar claims this touch although no tool lies under it, and the release must leave nothing
    // behind that changes how the manager treats the next touch.
    press(kEmptySpot);
    release(kEmptySpot);
    // The tool the scene refuses is told so, as for any touch outside the bar.
    press(Vec2(320, 600));
    EXPECT_EQ(refused, std::vector<Tool*>{above});
    EXPECT_FALSE(manager()->isInUse());
    release(Vec2(320, 600));
}

TEST_F(ToolPageControlTest, LockedOrEmptyBarsLeaveTouchesAlone) {
    makeBar(1);
    Tool* below = recordingTool(kEmptySpot); // in the content layer, under the bar
    takeJournal();
    bar->setTouchLock(true);
    press(kEmptySpot);
    EXPECT_EQ(manager()->getCurrentTool(), below);
    // The same tool is picked with the bar locked or unlocked, so this flag is what tells the two
    // routes apart.
    EXPECT_FALSE(manager()->isToolInScroll()) << "the manager's own listener got the touch";
    release(kEmptySpot);
    bar->setTouchLock(false);
    press(kEmptySpot);
    EXPECT_EQ(manager()->getCurrentTool(), below);
    EXPECT_TRUE(manager()->isToolInScroll()) << "the bar claimed it and handed it over";
    release(kEmptySpot);

    // A bar without pages: swipes and releases do nothing.
    bar->removeFromParent();
    ToolPageControl* empty = ToolPageControl::create(300);
    empty->setPosition(320, 150);
    scene()->addChild(empty, 10);
    // The page number is 1 even without pages, so callers cannot take it as proof that page 1
    // exists.
    EXPECT_EQ(empty->getCurPageIndex(), 1);
    // 100 points to the left would turn a page if there were one.
    drag(kEmptySpot, {{-50, 0}, {-50, 0}});
    empty->setPage(-3);
    frames(1);
    EXPECT_EQ(empty->getCurPageIndex(), 1);
}

} // namespace
