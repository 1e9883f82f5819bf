/*
 * Tests DelayFrame, an action that waits for a number of frames, by running it on bare nodes and
 * stepping one frame at a time. A delay counts as over when its node has no running action left.
 * The cases fix how many updates each length takes, how the counter and the log follow them, and
 * that copies and repeated runs wait equally long.
 */
#include "Classes/components/DelayFrame.h"

#include "WidgetStageFixture.h"
#include "engine/base/LogCapture.h"

using namespace engine;

namespace {

class DelayFrameTest : public WidgetStageFixture {
protected:
    // Frames until the node has no running action, at most `limit`.
    int framesUntilDone(Node* node, int limit = 20) {
        for (int n = 1; n <= limit; ++n) {
            frames(1);
            if (node->getNumberOfRunningActions() == 0) {
                return n;
            }
        }
        return -1;
    }
};

TEST_F(DelayFrameTest, LastsOneUpdateLessThanItsFrameCount) {
    struct Case {
        int frames;
        int updates;
    };
    // From 2 up, n frames take n - 1 updates. Lengths 1 and 0 still take one, since the action
    // ends only when it is updated.
    const Case cases[] = {{5, 4}, {3, 2}, {2, 1}, {1, 1}, {0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        Node* node = Node::create();
        scene()->addChild(node);
        // The RefPtr keeps the delay alive after the node has let it go, so its counter can still
        // be read.
        RefPtr<DelayFrame> delay(DelayFrame::create(c.frames));
        EXPECT_EQ(delay->getTotalTimes(), c.frames);
        EXPECT_FLOAT_EQ(delay->getDuration(), c.frames / 60.0f);
        node->runAction(delay.get());
        EXPECT_EQ(framesUntilDone(node), c.updates);
        EXPECT_EQ(delay->getCurrentTimes(), 0);
        node->removeFromParent();
    }
}

TEST_F(DelayFrameTest, CountsItsUpdates) {
    Node* node = Node::create();
    scene()->addChild(node);
    RefPtr<DelayFrame> delay(DelayFrame::create(5));
    LogCapture log;
    node->runAction(delay.get());
    for (long expected : {1, 2, 3}) {
        frames(1);
        EXPECT_EQ(delay->getCurrentTimes(), expected);
    }
    frames(1);
    // The fourth update ends the delay and sets the counter back, so 4 is never seen from outside.
    EXPECT_EQ(delay->getCurrentTimes(), 0);
    // One log line for each update, the last one included.
    EXPECT_EQ(log.count("============================>"), 4);
}

TEST_F(DelayFrameTest, ZeroFramesIsASafeNoOp) {
    Node* node = Node::create();
    scene()->addChild(node);
    RefPtr<DelayFrame> delay(DelayFrame::create(0));
    LogCapture log;
    node->runAction(delay.get());
    frames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(delay->getCurrentTimes(), 0);
    // With zero frames the action ends on its first update without counting or logging.
    EXPECT_EQ(log.count("============================>"), 0);
}

TEST_F(DelayFrameTest, CopiesAndReversesWaitAsLongAsTheOriginal) {
    RefPtr<DelayFrame> original(DelayFrame::create(5));
    const std::vector<RefPtr<DelayFrame>> copies = {original->clone(), original->reverse()};
    for (const RefPtr<DelayFrame>& copy : copies) {
        EXPECT_EQ(copy->getTotalTimes(), 5);
        Node* node = Node::create();
        scene()->addChild(node);
        node->runAction(copy.get());
        EXPECT_EQ(framesUntilDone(node), 4);
        node->removeFromParent();
    }
    // A delay that has run once runs its full length again.
    Node* node = Node::create();
    scene()->addChild(node);
    node->runAction(original.get());
    EXPECT_EQ(framesUntilDone(node), 4);
    // The same object is run again, which works because its counter went back to 0 at the end of
    // the first run.
    node->runAction(original.get());
    EXPECT_EQ(framesUntilDone(node), 4);
}

} // namespace
