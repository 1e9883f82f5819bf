/*
 * Checks how long a callback stays in its slot. Ending the connection returned by connect clears
 * the callback, unless a later one has taken the slot; moving the connection passes that duty on.
 * A callback stored with set runs with no connection kept.
 */
#include "Classes/platform/android/CallbackSlot.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(CallbackSlotTest, ACallbackEndsWithTheConnectionItsOwnerKeeps) {
    CallbackSlot<int> slot;
    std::vector<int> heard;
    {
        CallbackConnection connection = slot.connect([&](int value) { heard.push_back(value); });
        EXPECT_TRUE(slot(1));
    }
    EXPECT_FALSE(slot);
    EXPECT_FALSE(slot(2));
    EXPECT_EQ(heard, std::vector<int>{1});
}

TEST(CallbackSlotTest, AnOldConnectionDoesNotClearALaterCallback) {
    CallbackSlot<> slot;
    std::vector<std::string> heard;
    auto first = std::make_optional(slot.connect([&] { heard.push_back("first"); }));
    CallbackConnection second = slot.connect([&] { heard.push_back("second"); });
    // The slot already holds second, so ending first must leave it alone.
    first.reset();
    slot();
    EXPECT_EQ(heard, std::vector<std::string>{"second"});
}

TEST(CallbackSlotTest, AMovedConnectionKeepsTheCallbackUntilItEnds) {
    CallbackSlot<> slot;
    int heard = 0;
    CallbackConnection kept;
    {
        CallbackConnection temporary = slot.connect([&] { ++heard; });
        // temporary is destroyed at the brace below; having been moved from, it must not clear the
        // slot.
        kept = std::move(temporary);
    }
    slot();
    EXPECT_EQ(heard, 1);
    kept.disconnect();
    EXPECT_FALSE(slot);
}

TEST(CallbackSlotTest, ACallbackMayReplaceItsOwnSlotWhileItRuns) {
    CallbackSlot<std::string> slot;
    std::vector<std::string> heard;
    auto alive = std::make_shared<int>(0);
    // alive is captured by value, so the increment after the replacement reads a pointer stored in
    // the closure being replaced.
    slot.set([&, alive](const std::string& value) {
        slot.set([&](const std::string& next) { heard.push_back("replacement " + next); });
        ++*alive; // this closure must outlive its own replacement
        heard.push_back("original " + value);
    });
    slot("a");
    slot("b");
    EXPECT_EQ(heard, (std::vector<std::string>{"original a", "replacement b"}));
    EXPECT_EQ(*alive, 1);
}

TEST(CallbackSlotTest, AConnectionOutlivingItsSlotIsHarmless) {
    CallbackConnection connection;
    {
        CallbackSlot<> slot;
        connection = slot.connect([] {});
    }
    // The slot is already destroyed, so disconnect must not reach back into it.
    connection.disconnect();
    EXPECT_FALSE(connection.connected());
}

} // namespace
