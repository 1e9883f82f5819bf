/*
 * Checks the two string splitters with tables of inputs and expected pieces. The plain split cuts
 * at a separator of one or more characters, keeps empty pieces and appends to the list it is
 * given. The form version takes its comma-separated items from between braces and reports whether
 * it found a well-formed list.
 */
#include "Classes/codebase_mine/core/utils/FrameWorkHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SplitCase {
    const char* text;
    const char* separator;
    std::vector<std::string> pieces;
};

TEST(FrameWorkHelperTest, SplitKeepsEmptyPiecesAndTheRest) {
    const SplitCase cases[] = {
        {"a,,b", ",", {"a", "", "b"}},
        {"a,b,", ",", {"a", "b", ""}},
        {",a", ",", {"", "a"}},
        {"abc", ",", {"abc"}},
        {"", ",", {""}},
        {"head::arm::leg", "::", {"head", "arm", "leg"}},
        {"a:b", "::", {"a:b"}},
    };
    // The trace names the input text when a row fails.
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> out;
        FrameWorkHelper::split(c.text, c.separator, out);
        EXPECT_EQ(out, c.pieces);
    }
}

TEST(FrameWorkHelperTest, SplitAppendsToWhatTheListHeld) {
    std::vector<std::string> out{"kept"};
    FrameWorkHelper::split("x,y", ",", out);
    EXPECT_EQ(out, (std::vector<std::string>{"kept", "x", "y"}));
}

struct FormCase {
    const char* text;
    bool ok;
    std::vector<std::string> items;
};

TEST(FrameWorkHelperTest, SplitWithFormReadsOneWellFormedBracedList) {
    // The first closed pair of braces counts and text around it is ignored, so "{a}{b}" gives only
    // "a". A second opening brace before the closing one, as in "{a{b}", fails, and so does an
    // empty pair.
    const FormCase cases[] = {
        {"{head}", true, {"head"}},
        {"{arm_1,arm_2,leg}", true, {"arm_1", "arm_2", "leg"}},
        {"x{a,b}y", true, {"a", "b"}},
        {"{a,,b}", true, {"a", "", "b"}},
        {"{a}{b}", true, {"a"}},
        {"{}", false, {}},
        {"{a{b}", false, {}},
        {"}a{", false, {}},
        {"a,b", false, {}},
        {"{a", false, {}},
        {"a}", false, {}},
        {"", false, {}},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> out;
        EXPECT_EQ(FrameWorkHelper::splitWithForm(c.text, out), c.ok);
        // Checked for failing rows too: a refused text must add nothing to the list.
        EXPECT_EQ(out, c.items);
    }
}

} // namespace
