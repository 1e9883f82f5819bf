/*
 * Checks the engine's process-wide queue of main-thread tasks: posted tasks wait until drain()
 * runs them in posting order on the calling thread, and clear() drops them unrun. The tasks here
 * capture locals of their test by reference, so the fixture empties the queue around each test to
 * keep a leftover from running later.
 */
#include "engine/base/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using engine::MainThreadQueue;

class MainThreadQueueTest : public ::testing::Test {
protected:
    void SetUp() override { queue().clear(); }
    void TearDown() override { queue().clear(); }
    static MainThreadQueue& queue() { return MainThreadQueue::instance(); }
};

TEST_F(MainThreadQueueTest, ADrainRunsTheTasksPostedBeforeItInOrder) {
    std::vector<int> ran;
    for (int i = 0; i < 3; ++i) {
        queue().post([&ran, i] { ran.push_back(i); });
    }
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(queue().empty());
    queue().drain();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(queue().empty());
}

TEST_F(MainThreadQueueTest, ATaskPostedWhileDrainingWaitsForTheNextDrain) {
    std::vector<std::string> ran;
    queue().post([&] {
        ran.push_back("first");
        // Posted while the drain is running, so it has to wait; if the same drain took it, a task
        // that posts itself again would keep drain() from returning.
        queue().post([&] { ran.push_back("posted by first"); });
    });
    queue().drain();
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    queue().drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "posted by first"}));
}

TEST_F(MainThreadQueueTest, TasksFromOtherThreadsRunOnTheDrainingThread) {
    std::vector<std::thread::id> ranOn;
    std::vector<std::thread> posters;
    for (int i = 0; i < 4; ++i) {
        posters.emplace_back([&] {
            for (int j = 0; j < 100; ++j) {
                // ranOn needs no lock because the workers only post; the pushes happen in drain(),
                // after the joins.
                queue().post([&] { ranOn.push_back(std::this_thread::get_id()); });
            }
        });
    }
    for (auto& poster : posters) {
        poster.join();
    }
    queue().drain();
    ASSERT_EQ(ranOn.size(), 400u);
    for (const auto& id : ranOn) {
        EXPECT_EQ(id, std::this_thread::get_id());
    }
}

TEST_F(MainThreadQueueTest, ClearDropsPendingTasksWithoutRunningThem) {
    int ran = 0;
    queue().post([&] { ++ran; });
    queue().clear();
    EXPECT_TRUE(queue().empty());
    queue().drain();
    EXPECT_EQ(ran, 0);
}

} // namespace
