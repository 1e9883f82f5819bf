#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/EventListenerTouchOneByOne.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Touch.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Game objects keep raw pointers to the touch that picked them (a tool's current touch) and read
// it after its events, across frames: one object per id, alive for the dispatcher's life.
class TouchPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_.get());
        Director::getInstance()->mainLoop();
    }
    void TearDown() override {
        dispatcher()->removeAllEventListeners();
        scene_ = nullptr;
        Director::getInstance()->reset();
    }
    static EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
    void frame() { Director::getInstance()->mainLoop(); }

    RefPtr<Scene> scene_;
};

TEST_F(TouchPoolTest, AHeldTouchStaysTheSameObjectAfterItsEventsAndFrames) {
    std::vector<Touch*> began;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&began](Touch* touch, Event*) {
        began.push_back(touch);
        return true;
    };
    listener->onTouchMoved = [](Touch*, Event*) {};
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, scene_.get());

    dispatcher()->queueTouch(TouchPhase::Began, 4, {10, 10});
    dispatcher()->queueTouch(TouchPhase::Began, 9, {50, 50});
    frame();
    ASSERT_EQ(began.size(), 2u);
    Touch* first = began[0];
    EXPECT_NE(first, began[1]) << "one object per id";
    EXPECT_EQ(first->getId(), 4);

    dispatcher()->queueTouch(TouchPhase::Moved, 4, {30, 10});
    frame();
    frame(); // the autorelease pool drained twice: the held pointer is still the live object
    EXPECT_EQ(first->getLocation(), Vec2(30, 10));
    EXPECT_EQ(first->getPreviousLocation(), Vec2(10, 10));
    EXPECT_EQ(first->getDelta(), Vec2(20, 0));

    dispatcher()->queueTouch(TouchPhase::Ended, 4, {30, 10});
    frame();
    EXPECT_FALSE(first->isActive());
    EXPECT_EQ(first->getLocation(), Vec2(30, 10)) << "readable after its end";

    // The next finger with that id reuses the object, starting afresh.
    dispatcher()->queueTouch(TouchPhase::Began, 4, {70, 80});
    frame();
    ASSERT_EQ(began.size(), 3u);
    EXPECT_EQ(began[2], first);
    EXPECT_EQ(first->getPreviousLocation(), Vec2(70, 80));
    EXPECT_EQ(first->getStartLocation(), Vec2(70, 80));
    EXPECT_EQ(dispatcher()->getTouch(4), first);
    dispatcher()->queueTouch(TouchPhase::Cancelled, 4, {70, 80});
    dispatcher()->queueTouch(TouchPhase::Cancelled, 9, {50, 50});
    frame();
}

} // namespace
} // namespace engine
