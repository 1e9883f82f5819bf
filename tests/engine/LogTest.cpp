/*
 * Logs inside the scope of a LogCapture and reads the collected lines back, so each capture has to
 * exist before the first log call. A nested capture takes the lines from the outer one until it is
 * destroyed.
 */
#include "engine/base/LogCapture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Log, CaptureSeesPriorityTagAndFormattedText) {
    LogCapture capture;
    Log::print(LogPriority::Error, "from jni", "missing %s (%d)", "show", 3);
    // ASSERT stops the test here, since indexing an empty list below would be undefined.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].priority, LogPriority::Error);
    EXPECT_EQ(capture.lines()[0].tag, "from jni");
    EXPECT_EQ(capture.lines()[0].message, "missing show (3)");
}

TEST(Log, FailedCheckNamesFunctionAndLineAndReturnsFalse) {
    LogCapture capture;
    EXPECT_TRUE(Log::check(true, "fine"));
    EXPECT_FALSE(Log::check(false, "bone is null"));
    // One line for two checks: the passing one logs nothing.
    ASSERT_EQ(capture.lines().size(), 1u);
    const std::string message = capture.lines()[0].message;
    EXPECT_NE(message.find("bone is null"), std::string::npos);
    EXPECT_NE(message.find("TestBody"), std::string::npos);
}

TEST(Log, NestedCapturesRestoreTheOuterOne) {
    LogCapture outer;
    {
        LogCapture inner;
        Log::info("t", "inner line");
        EXPECT_TRUE(inner.contains("inner line"));
    }
    Log::info("t", "outer line");
    EXPECT_FALSE(outer.contains("inner line"));
    EXPECT_TRUE(outer.contains("outer line", "t"));
}

} // namespace
} // namespace engine
