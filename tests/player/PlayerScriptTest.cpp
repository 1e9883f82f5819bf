/*
 * Parses script text into a list of commands and checks the fields, the exact fault messages and a
 * real script from the source tree. Parsing reports failure by returning false and filling the
 * error string, which names the line at fault.
 */
#include "player/PlayerScript.h"

#include <gtest/gtest.h>

namespace {

using Kind = PlayerCommand::Kind;

TEST(PlayerScript, ReadsEveryCommandWithItsArguments) {
    PlayerScript script;
    std::string error;
    ASSERT_TRUE(script.parse("# the main road\n"
                             "wait 1.5\n"
                             "tap 320 480   # play\n"
                             "\n"
                             "drag 600 480 40 480 0.5\n"
                             "down 1 10 20\nmove 1 11 21\nup 1 12 22\n"
                             "key back\nkey 4\n"
                             "shot home\n"
                             "background\nforeground\n"
                             "note the map opens\n"
                             "until MapScene 30\n",
                             error))
        << error;
    const auto& c = script.commands();
    // Thirteen commands from fifteen lines: the comment line and the blank line yield none. The
    // assert guards the indexing below.
    ASSERT_EQ(c.size(), 13u);
    EXPECT_EQ(c[0].kind, Kind::Wait);
    EXPECT_DOUBLE_EQ(c[0].seconds, 1.5);
    EXPECT_EQ(c[1].kind, Kind::Tap);
    EXPECT_FLOAT_EQ(c[1].x, 320);
    EXPECT_FLOAT_EQ(c[1].y, 480);
    EXPECT_EQ(c[1].line, 3);
    EXPECT_EQ(c[2].kind, Kind::Drag);
    EXPECT_FLOAT_EQ(c[2].x2, 40);
    EXPECT_DOUBLE_EQ(c[2].seconds, 0.5);
    EXPECT_EQ(c[3].kind, Kind::Down);
    EXPECT_EQ(c[3].touchId, 1);
    EXPECT_EQ(c[5].kind, Kind::Up);
    EXPECT_FLOAT_EQ(c[5].y, 22);
    // A named key is turned into its code, while a number, as in the next check, is taken as it
    // stands.
    EXPECT_EQ(c[6].keyCode, 6);
    EXPECT_EQ(c[7].keyCode, 4);
    EXPECT_EQ(c[8].text, "home");
    EXPECT_EQ(c[9].kind, Kind::Background);
    EXPECT_EQ(c[10].kind, Kind::Foreground);
    // A note keeps the rest of its line, spaces included, as one text.
    EXPECT_EQ(c[11].text, "the map opens");
    EXPECT_EQ(c[12].kind, Kind::Until);
    EXPECT_EQ(c[12].text, "MapScene");
    EXPECT_DOUBLE_EQ(c[12].seconds, 30);
}

TEST(PlayerScript, FaultsNameTheirLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Two kinds of fault are told apart. A value that is missing, not a number, too small or too
    // large for its type gives "bad arguments"; one that reads well but passes the limit is named
    // in the message. So 1e300 fits a double and is over the limit, while 1e400 does not fit; for
    // positions, held as floats, the same split lies between 1e38 and 1e39.
    const Case cases[] = {
        {"wait 1\njump 3\n", "line 2: unknown command 'jump'"},
        {"tap 320\n", "line 1: bad arguments for 'tap'"},
        {"wait -1\n", "line 1: bad arguments for 'wait'"},
        {"drag 1 2 3 4 0\n", "line 1: bad arguments for 'drag'"},
        {"key\n", "line 1: bad arguments for 'key'"},
        {"shot\n", "line 1: bad arguments for 'shot'"},
        {"until MapScene\n", "line 1: bad arguments for 'until'"},
        {"until MapScene 601\n", "line 1: 'until' of 601 seconds is beyond the limit of 600"},
        // Durations and positions beyond the limits: a hang, a skipped wait or an overflowed
        // frame count otherwise.
        {"wait 1e9\n", "line 1: 'wait' of 1e+09 seconds is beyond the limit of 600"},
        {"wait 1\nwait 1e300\n", "line 2: 'wait' of 1e+300 seconds is beyond the limit of 600"},
        {"wait 1e400\n", "line 1: bad arguments for 'wait'"},
        {"wait nan\n", "line 1: bad arguments for 'wait'"},
        {"drag 1 2 3 4 601\n", "line 1: 'drag' of 601 seconds is beyond the limit of 600"},
        {"tap 1e38 5\n", "line 1: 'tap' at 1e+38 is beyond the limit of 100000 points"},
        {"down 0 5 -200000\n", "line 1: 'down' at -200000 is beyond the limit of 100000 points"},
        {"tap 1e39 5\n", "line 1: bad arguments for 'tap'"},
    };
    for (const Case& c : cases) {
        // A new script and error string for each case, so that no message can carry over from the
        // one before.
        PlayerScript script;
        std::string error;
        EXPECT_FALSE(script.parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.message);
    }
}

TEST(PlayerScript, TheShippedScriptParses) {
    const char* source = std::getenv("GAME_SOURCE_DIR");
    // The test run has to set this variable. The assert must stop the test here, because building
    // a std::string from a null pointer is undefined.
    ASSERT_NE(source, nullptr);
    PlayerScript script;
    std::string error;
    EXPECT_TRUE(script.load(std::string(source) + "/player/scripts/main-road.script", error)) << error;
    EXPECT_FALSE(script.commands().empty());
}

} // namespace
