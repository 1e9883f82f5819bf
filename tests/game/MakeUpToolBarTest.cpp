#include "MakeUpStage.h"

#include <gtest/gtest.h>

namespace scenetest {
namespace {

using engine::Vec2;

// Touches on a bar tool of the make-up room as the player sends them, one event a frame.
class MakeUpToolBarTest : public MakeUpStage {
protected:
    static constexpr int kPage = 5; // the blushers: Before_1 shows the use picture, Click_1 hops it
    static constexpr float kStep = 12.0f;

    Tool* blusher() const { return tool(kPage, 1); }
    // Finger 0 down on the tool, then moves by the step, one a frame; it stays down at the end.
    Vec2 pull(Vec2 from, Vec2 step, int steps) {
        touch(engine::TouchPhase::Began, from);
        return moveOn(from, step, steps);
    }
    Vec2 moveOn(Vec2 at, Vec2 step, int steps) {
        for (int i = 0; i < steps; ++i) {
            at += step;
            touch(engine::TouchPhase::Moved, at);
        }
        return at;
    }
    // The use picture is shown with its drag point (its centre) under the finger.
    bool underFinger(Vec2 finger) const {
        engine::Sprite* use = blusher()->getUseSprite();
        return use->isVisible() && centreOf(use).distance(finger) < 1.0f;
    }
};

// A tap runs the tool's click effect: its use picture, shown by the before effect, hops home for
// 0.5 s under the tool's action lock, and a locked tool refuses new touches. A pull that begins
// within the hop is a touch on no tool; after it the tool is picked up as without the tap.
TEST_F(MakeUpToolBarTest, ATappedToolIsPickedUpUnlessItsClickHopStillRuns) {
    struct Case {
        const char* name;
        bool tapFirst;
        double wait; // from the tap's release to the pull's touch down
        bool pickedUp;
    };
    const Case cases[] = {
        {"a pull alone", false, 0.0, true},
        {"a pull 0.3 s after a tap, during the click hop", true, 0.3, false},
        {"a pull 0.6 s after a tap, once the hop has ended", true, 0.6, true},
    };
    ASSERT_NE(enterRoom(), nullptr);
    swipeTo(kPage);
    const Vec2 home = centreOf(blusher()->getNormalSprite());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.tapFirst) {
            tap(home);
            seconds(c.wait);
        }
        Vec2 finger = pull(home, Vec2(0.0f, kStep), 10);
        seconds(0.4); // the use picture's glide to the finger ends
        finger = moveOn(finger, Vec2(0.0f, kStep), 1);
        EXPECT_EQ(underFinger(finger), c.pickedUp);
        EXPECT_EQ(ToolManager::getInstance()->getCurrentTool() == blusher(), c.pickedUp);
        touch(engine::TouchPhase::Ended, finger);
        seconds(1.0);
        EXPECT_EQ(bar()->getCurPageIndex(), kPage);
        EXPECT_EQ(centreOf(blusher()->getNormalSprite()), home);
        EXPECT_FALSE(blusher()->isActionLock());
    }
}

// The touch the lock refused stays a touch on no tool when the lock ends under it: it turns
// pages, never picks the tool up and its release is no tap.
TEST_F(MakeUpToolBarTest, ATouchTheClickHopRefusedOnlyTurnsPagesAfterTheHop) {
    ASSERT_NE(enterRoom(), nullptr);
    swipeTo(kPage);
    const Vec2 home = centreOf(blusher()->getNormalSprite());
    tap(home);
    seconds(0.3);
    Vec2 finger = pull(home, Vec2(0.0f, kStep), 30); // 0.5 s: the hop ends under the finger
    ASSERT_FALSE(blusher()->isActionLock());
    finger = moveOn(finger, Vec2(0.0f, kStep), 3);
    EXPECT_FALSE(underFinger(finger));
    finger = moveOn(finger, Vec2(-kStep, 0.0f), 10);
    touch(engine::TouchPhase::Ended, finger);
    seconds(0.5);
    EXPECT_EQ(bar()->getCurPageIndex(), kPage + 1);
    EXPECT_EQ(ToolManager::getInstance()->getCurrentTool(), nullptr);
    EXPECT_FALSE(blusher()->isActionLock()); // no second click hop
}

// A flat first move is a swipe, whose exit runs the locking after effect; the exit also clears the
// lock, so the upward drift's use still shows the tool under the finger.
TEST_F(MakeUpToolBarTest, ASwipeDriftingUpPullsTheToolOutOnTheRealEffects) {
    ASSERT_NE(enterRoom(), nullptr);
    swipeTo(kPage);
    const Vec2 home = centreOf(blusher()->getNormalSprite());
    Vec2 finger = pull(home, Vec2(-kStep, 0.0f), 2);
    finger = moveOn(finger, Vec2(0.0f, kStep), 6);
    seconds(0.4);
    finger = moveOn(finger, Vec2(0.0f, kStep), 1);
    EXPECT_TRUE(underFinger(finger));
    touch(engine::TouchPhase::Ended, finger);
    seconds(1.0);
    EXPECT_EQ(bar()->getCurPageIndex(), kPage);
    EXPECT_EQ(centreOf(blusher()->getNormalSprite()), home);
    EXPECT_TRUE(blusher()->getNormalSprite()->isVisible());
}

} // namespace
} // namespace scenetest
