/*
 * Drives two kinds of scroll view with simulated touches and counted frames and checks where their
 * content stands, then renders frames and reads pixels to check clipping. A drag sends one finger
 * through began, moved and ended with a frame after each move, so tests can read the content at
 * release and again once inertia has run. For content larger than the view, resting offsets lie
 * between view size minus content size and 0. Frame counts assume 60 frames a second, plus one
 * frame that starts an action.
 */
#include "engine/ui/ScrollView.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/EventListenerTouchOneByOne.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Touch.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollViewNode.h"
#include "engine/ui/ScrollViewNodeDelegate.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/RenderingFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

class ScrollTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = Scene::create();
        director->runWithScene(scene);
        frames(1);
    }
    void TearDown() override {
        // Listeners go before the touches are cancelled, so the cancellations do not call lambdas
        // whose captured locals died with the test body.
        dispatcher()->removeAllEventListeners();
        for (Touch* touch : dispatcher()->getActiveTouches()) {
            dispatcher()->dispatchTouch(TouchPhase::Cancelled, touch->getId(), touch->getLocation());
        }
        EngineFixture::TearDown();
    }

    // A finger pressed at `from`, moved by `step` once per frame `count` times, then lifted.
    void drag(Vec2 from, Vec2 step, int count) {
        // With from (100, 100), step (-10, 0) and count 5 the finger ends at (50, 100). No frame
        // follows the lift, so the caller sees the content as released, before inertia moves it.
        Vec2 at = from;
        dispatcher()->dispatchTouch(TouchPhase::Began, 0, at);
        for (int i = 0; i < count; ++i) {
            at += step;
            dispatcher()->dispatchTouch(TouchPhase::Moved, 0, at);
            frames(1);
        }
        dispatcher()->dispatchTouch(TouchPhase::Ended, 0, at);
    }

    Scene* scene = nullptr;
};

// --- The scroll view widget ------------------------------------------------------------------

class ScrollViewWidgetTest : public ScrollTest {
protected:
    // The view covers world (50, 50) to (150, 150). Its inner container is larger by 200 in x and
    // 300 in y, which gives the scroll range: x from -200 to 0, y from -300 to 0.
    void SetUp() override {
        ScrollTest::SetUp();
        view = ScrollView::create();
        view->setDirection(ScrollDirection::BOTH);
        view->setContentSize({100, 100});
        view->setInnerContainerSize({300, 400});
        view->setPosition(50, 50);
        scene->addChild(view);
    }

    ScrollView* view = nullptr;
};

// y points up, so the top shows when the container is pushed down: at y = -300 its upper edge is
// at -300 + 400 = 100, the view's height. A jump along one axis leaves the other alone.
TEST_F(ScrollViewWidgetTest, StartsAtTheTopLeftAndJumpsToEachEdge) {
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -300));
    view->jumpToRight();
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-200, -300));
    view->jumpToBottom();
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-200, 0));
    view->jumpToLeft();
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
    view->jumpToTop();
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -300));

    // Children go into the inner container and move with it.
    Widget* child = Widget::create();
    view->addChild(child);
    EXPECT_EQ(child->getParent(), view->getInnerContainer());
}

TEST_F(ScrollViewWidgetTest, ScrollToLeftEndsOnTheEdgeAfterItsTime) {
    struct Case {
        bool attenuated;
        float halfwayX;
    };
    // From x = -200 to 0 over 1.5 s; halfway an attenuated scroll has done 7/8 of the way.
    const Case cases[] = {{true, -25.0f}, {false, -100.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attenuated ? "attenuated" : "constant speed");
        // Puts x back at -200 for both cases. It comes before the listener is set, so the jump
        // adds nothing to the recorded events.
        view->jumpToRight();
        std::vector<ScrollView::EventType> events;
        view->addEventListener([&](Ref*, ScrollView::EventType type) { events.push_back(type); });
        view->scrollToLeft(1.5f, c.attenuated);
        EXPECT_TRUE(view->isAutoScrolling());
        frames(1 + 45); // the action's first step is its start
        EXPECT_NEAR(view->getInnerContainerPosition().x, c.halfwayX, 0.01f);
        // One frame short of the 90 that make 1.5 s: x must still be below 0, by however little,
        // and the next frame must land exactly on it.
        frames(44);
        EXPECT_LT(view->getInnerContainerPosition().x, 0.0f);
        frames(1);
        EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -300));
        EXPECT_FALSE(view->isAutoScrolling());
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back(), ScrollView::EventType::AUTOSCROLL_ENDED);
        // `events` ends with this pass of the loop while the view lives on, so the lambda that
        // refers to it has to go first.
        view->addEventListener(nullptr);
    }
}

// Five moves of -10 give exactly -50 at release. The 600 frames are 10 s for the glide to die out,
// and an unchanged x one frame later shows that it has.
TEST_F(ScrollViewWidgetTest, ADragMovesTheContentAndInertiaCarriesOnWithinTheLimits) {
    view->jumpToBottom();
    drag({100, 100}, {-10, 0}, 5);
    const float released = view->getInnerContainerPosition().x;
    EXPECT_EQ(released, -50.0f);
    frames(5);
    const float carried = view->getInnerContainerPosition().x;
    EXPECT_LT(carried, released);
    frames(600);
    const float rest = view->getInnerContainerPosition().x;
    frames(1);
    EXPECT_EQ(view->getInnerContainerPosition().x, rest);
    EXPECT_GE(rest, -200.0f);
    EXPECT_LT(rest, carried);
    EXPECT_EQ(view->getInnerContainerPosition().y, 0.0f);
}

TEST_F(ScrollViewWidgetTest, AVerticalViewIgnoresSidewaysMovesAndOutsideContentTakesNoTouch) {
    // From the bottom, y = 0, the first drag asks for +30 and is held at 0; the second asks for
    // -30 and gets it. The sideways part of both is dropped.
    view->setDirection(ScrollDirection::VERTICAL);
    view->jumpToBottom();
    drag({100, 100}, {-10, 10}, 3);
    EXPECT_EQ(view->getInnerContainerPosition().x, 0.0f);
    EXPECT_EQ(view->getInnerContainerPosition().y, 0.0f); // held at the limit: bounce is off
    drag({100, 100}, {-10, -10}, 3);
    EXPECT_EQ(view->getInnerContainerPosition().x, 0.0f);
    EXPECT_EQ(view->getInnerContainerPosition().y, -30.0f);

    // A widget scrolled out of the view is clipped away from touches.
    view->jumpToBottom();
    Widget* item = Widget::create();
    item->setContentSize({20, 20});
    item->setPosition(50, 150); // above the view while the bottom shows
    view->addChild(item);
    int touches = 0;
    item->addTouchEventListener([&](Ref*, Widget::TouchEventType) { ++touches; });
    // The item is at world (50 + 50, 50 + 150) = (100, 200), above the view's top edge at 150, so
    // even a press right on it must not arrive.
    dispatcher()->dispatchTouch(TouchPhase::Began, 0, {100, 200});
    dispatcher()->dispatchTouch(TouchPhase::Ended, 0, {100, 200});
    EXPECT_EQ(touches, 0);
    view->setInnerContainerPosition({0, -100}); // the item comes down to world (100, 100)
    dispatcher()->dispatchTouch(TouchPhase::Began, 0, {100, 100});
    dispatcher()->dispatchTouch(TouchPhase::Ended, 0, {100, 100});
    EXPECT_EQ(touches, 2);
}

// --- The node scroll view ---------------------------------------------------------------------

class RecordingDelegate : public ScrollViewNodeDelegate {
public:
    // Stores the offset at the moment of the call, so a test can find an overshoot that is gone
    // again by the end.
    void scrollViewDidScroll(ScrollViewNode* view) override { offsets.push_back(view->getContentOffset()); }
    void scrollViewDidZoom(ScrollViewNode*) override { ++zooms; }

    std::vector<Vec2> offsets;
    int zooms = 0;
};

// A 200 x 100 view at (100, 100) onto 1000 x 300 of content.
class ScrollViewNodeTest : public ScrollTest {
protected:
    void SetUp() override {
        ScrollTest::SetUp();
        view = ScrollViewNode::create({200, 100});
        view->setContentSize({1000, 300});
        view->setPosition(100, 100);
        view->setDelegate(&delegate);
        scene->addChild(view);
    }
    // `view` is a plain pointer to a node in the scene, so it is used before the base takes the
    // scene down.
    void TearDown() override {
        view->setDelegate(nullptr);
        ScrollTest::TearDown();
    }

    ScrollViewNode* view = nullptr;
    RecordingDelegate delegate;
};

// The lower limit is view size minus content size: (200 - 1000, 100 - 300). The axes are held
// separately, so (-900, 10) becomes (-800, 0). An offset set by code is held even in a bounceable
// view.
TEST_F(ScrollViewNodeTest, OffsetsAreHeldBetweenTheLimitsTheContentSizeSets) {
    EXPECT_EQ(view->minContainerOffset(), Vec2(-800, -200));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
    EXPECT_EQ(view->getContainer()->getContentSize(), Size(1000, 300));
    struct Case {
        Vec2 asked;
        Vec2 held;
    };
    const Case cases[] = {{{-300, -50}, {-300, -50}},
                          {{50, 50}, {0, 0}},
                          {{-10000, -10000}, {-800, -200}},
                          {{-900, 10}, {-800, 0}}};
    for (bool bounceable : {true, false}) {
        view->setBounceable(bounceable);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "bounceable " << bounceable << " asked " << c.asked.x << "," << c.asked.y);
            view->setContentOffset(c.asked);
            EXPECT_EQ(view->getContentOffset(), c.held);
        }
    }
    EXPECT_EQ(delegate.offsets.back(), Vec2(-800, 0));

    // A smaller content rests at 0; a wider one widens the range at once.
    view->setContentSize({150, 50});
    // 200 - 150 and 100 - 50 are positive, which would put the lower limit above the upper one, so
    // it is cut to 0. The old offset of (-800, 0) is pulled in with it.
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, 0));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    view->setContentSize({600, 300});
    view->setContentOffset({-1000, -1000});
    EXPECT_EQ(view->getContentOffset(), Vec2(-400, -200));

    // Zooming scales the content and its limits.
    view->setZoomScale(2.0f);
    // At scale 2 the content counts as 1200 x 600, so the lower limit is (200 - 1200, 100 - 600).
    EXPECT_EQ(delegate.zooms, 1);
    EXPECT_EQ(view->minContainerOffset(), Vec2(-1000, -500));
}

// Seven seconds are 420 frames: 210 to the middle, 209 to stop one short, 1 to land. The middle is
// compared with a tolerance, but the end must be the target exactly.
TEST_F(ScrollViewNodeTest, AnOffsetSetOverADurationArrivesThroughAnAction) {
    view->setContentOffsetInDuration({-700, -150}, 7.0f);
    frames(1 + 210); // the action starts, then 3.5 s
    EXPECT_TRUE(view->getContentOffset().fuzzyEquals({-350, -75}, 0.01f));
    EXPECT_TRUE(view->isScrolling());
    frames(209);
    EXPECT_NE(view->getContentOffset(), Vec2(-700, -150));
    frames(1);
    EXPECT_EQ(view->getContentOffset(), Vec2(-700, -150));
    EXPECT_FALSE(view->isScrolling());
    EXPECT_EQ(delegate.offsets.back(), Vec2(-700, -150));

    // Animated: a short fixed time; a target out of range is held to it.
    view->setContentOffset({-5000, 0}, true);
    frames(1 + 9);
    EXPECT_EQ(view->getContentOffset(), Vec2(-800, 0));
}

// Five moves of (-20, 5) give x = -100, and a horizontal view drops the 25 points upwards. After
// the lift it no longer counts as dragging, yet still reports that the touch moved.
TEST_F(ScrollViewNodeTest, ADragMovesTheContainerAndInertiaCarriesOnAfterTheRelease) {
    view->setDirection(ScrollDirection::HORIZONTAL);
    drag({200, 150}, {-20, 5}, 5);
    EXPECT_EQ(view->getContentOffset(), Vec2(-100, 0));
    EXPECT_TRUE(view->isTouchMoved());
    EXPECT_FALSE(view->isDragging());
    frames(5);
    const float carried = view->getContentOffset().x;
    EXPECT_LT(carried, -100.0f);
    frames(600);
    const Vec2 rest = view->getContentOffset();
    frames(1);
    EXPECT_EQ(view->getContentOffset(), rest);
    EXPECT_LT(rest.x, carried);
    EXPECT_GE(rest.x, -800.0f);
    EXPECT_EQ(rest.y, 0.0f);

    // A press outside the view does not move it.
    drag({50, 50}, {-20, 0}, 3);
    EXPECT_EQ(view->getContentOffset(), rest);
}

// Offset 0 is the upper limit, so a pull to the right goes past it. Both cases end at 0; the
// difference shows in the offsets reported on the way.
TEST_F(ScrollViewNodeTest, PullingPastTheEdgeBouncesBackOnlyWhenBounceable) {
    struct Case {
        bool bounceable;
        bool overshoots;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.bounceable ? "bounceable" : "not bounceable");
        view->setBounceable(c.bounceable);
        view->setContentOffset({0, 0});
        float furthest = 0.0f;
        // The bounceable case runs first and leaves positive offsets behind, which the second case
        // would otherwise take for its own.
        delegate.offsets.clear();
        drag({200, 150}, {20, 0}, 4);
        for (const Vec2& offset : delegate.offsets) {
            furthest = std::max(furthest, offset.x);
        }
        EXPECT_EQ(furthest > 0.0f, c.overshoots);
        frames(120);
        EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    }
}

// The inner node covers the whole content, so the press lands on it and on the view. Its listener
// gets the same four calls in both cases; swallowing decides whether the view gets the touch too.
TEST_F(ScrollViewNodeTest, StillScrollsOnTouchesThatListenersInsideClaimedWithoutSwallowing) {
    struct Case {
        bool innerSwallows;
        bool scrolls;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.innerSwallows ? "inner swallows" : "inner lets through");
        view->setContentOffset({0, 0});
        Node* item = Node::create();
        item->setContentSize({1000, 300});
        view->getContainer()->addChild(item);
        std::vector<std::string> inner;
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(c.innerSwallows);
        listener->onTouchBegan = [&](Touch*, Event*) {
            inner.push_back("began");
            return true;
        };
        listener->onTouchMoved = [&](Touch*, Event*) { inner.push_back("moved"); };
        listener->onTouchEnded = [&](Touch*, Event*) { inner.push_back("ended"); };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, item);

        drag({200, 150}, {-10, 0}, 2);
        EXPECT_EQ(inner, (std::vector<std::string>{"began", "moved", "moved", "ended"}));
        EXPECT_EQ(view->getContentOffset().x < 0.0f, c.scrolls);
        // The listener goes with its node, so it is taken off first.
        dispatcher()->removeEventListener(listener);
        item->removeFromParent();
        // Lets the glide of the first case die out, or it could move the content after the next
        // case has set it to 0 and pass for scrolling.
        frames(600);
    }
}

TEST_F(ScrollViewNodeTest, AHiddenViewDoesNotScroll) {
    view->setVisible(false);
    drag({200, 150}, {-20, 0}, 3);
    frames(10);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

// --- Clipping, in pixels ------------------------------------------------------------------------

class ScrollClippingTest : public testing_support::RenderingTest {
protected:
    static constexpr Color4B kRed{255, 0, 0, 255};
    static constexpr Color4B kGreen{0, 255, 0, 255};
    static constexpr Color4B kBlack{0, 0, 0, 255};

    // A 200 x 200 view at (100, 100) onto a red square of 1000 x 1000.
    ScrollViewNode* redView() {
        // Returned without a parent: the caller puts it in the scene, in a clipping panel or under
        // a mirrored node.
        ScrollViewNode* view = ScrollViewNode::create({200, 200});
        view->setContentSize({1000, 1000});
        view->getContainer()->addChild(LayerColor::create(kRed, 1000, 1000));
        view->setPosition(100, 100);
        return view;
    }
};

// The view shows x and y 100 to 300. At offset (0, 0) the content begins at x = 100, so x = 90 is
// black even without a clip; at (-400, -300) the content spans x -300 to 700, and the clip alone
// keeps that point black. (600, 700) lies on the red at both offsets.
TEST_F(ScrollClippingTest, ContentOutsideTheViewIsNotDrawn) {
    ScrollViewNode* view = redView();
    scene()->addChild(view);
    for (Vec2 offset : {Vec2{0, 0}, Vec2{-400, -300}}) {
        SCOPED_TRACE(testing::Message() << "offset " << offset.x << "," << offset.y);
        view->setContentOffset(offset);
        RefPtr<Image> frame = drawFrame();
        EXPECT_TRUE(testing_support::colorNear(at(*frame, 110, 110), kRed));
        EXPECT_TRUE(testing_support::colorNear(at(*frame, 290, 290), kRed));
        EXPECT_TRUE(testing_support::colorNear(at(*frame, 90, 200), kBlack));
        EXPECT_TRUE(testing_support::colorNear(at(*frame, 310, 200), kBlack));
        EXPECT_TRUE(testing_support::colorNear(at(*frame, 200, 310), kBlack));
        EXPECT_TRUE(testing_support::colorNear(at(*frame, 600, 700), kBlack));
    }
    view->setClippingToBounds(false);
    EXPECT_TRUE(testing_support::colorNear(at(*drawFrame(), 600, 700), kRed));
}

TEST_F(ScrollClippingTest, NestedClipsIntersectAndTheEnclosingOneComesBack) {
    // A clipping panel over (0, 0)..(250, 250) holds the view and, after it, a green square that
    // the panel still clips; a green square after the panel is not clipped at all.
    Layout* panel = Layout::create();
    panel->setContentSize({250, 250});
    panel->setClippingEnabled(true);
    panel->addChild(redView());
    // Covers x 0..400, y 20..60, below the view. At x = 50 it would be missing if the view's clip
    // stayed on; at x = 270 it would show if the panel's clip had been dropped too.
    LayerColor* after = LayerColor::create(kGreen, 400, 40);
    after->setPosition(0, 20);
    panel->addChild(after);
    scene()->addChild(panel);
    LayerColor* outside = LayerColor::create(kGreen, 100, 100);
    outside->setPosition(500, 500);
    scene()->addChild(outside);

    RefPtr<Image> frame = drawFrame();
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 200, 200), kRed));
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 270, 200), kBlack)); // in the view, outside the panel
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 200, 270), kBlack));
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 50, 40), kGreen));   // panel clip restored, not off
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 270, 40), kBlack));  // ... and still on
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 550, 550), kGreen)); // nothing clips after the panel
}

// x becomes 400 - x, so the left edge at 100 lands on 300 and the right edge on 100: the corners
// swap order, and a width taken as right minus left would be negative. The mirrored red runs on
// past x = 90, so black there is the clip's work.
TEST_F(ScrollClippingTest, AMirroredViewClipsToWhereItLands) {
    // Mirrored about x = 200 by its parent: the view lands on x 100..300 still.
    Node* mirror = Node::create();
    mirror->setPosition(400, 0);
    mirror->setScaleX(-1.0f);
    ScrollViewNode* view = redView();
    mirror->addChild(view);
    scene()->addChild(mirror);
    RefPtr<Image> frame = drawFrame();
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 110, 150), kRed));
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 290, 150), kRed));
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 90, 150), kBlack));
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 310, 150), kBlack));
}

} // namespace
} // namespace engine
