/*
 * Generates random play scripts from a seed and feeds them to the real PlayerScript parser, so the
 * generator and the script format are held together.
 */
#include "player/MonkeyScript.h"
#include "player/PlayerScript.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Kind = PlayerCommand::Kind;

TEST(MonkeyScript, ASeedGivesOneScriptOfTapsDragsAndBackKeysThatThePlayerReads) {
    const std::string script = MonkeyScript::generate(22, 300);
    EXPECT_EQ(MonkeyScript::generate(22, 300), script);
    EXPECT_NE(MonkeyScript::generate(23, 300), script);

    PlayerScript parsed;
    std::string error;
    ASSERT_TRUE(parsed.parse(script, error)) << error;
    std::map<Kind, int> kinds;
    for (const PlayerCommand& command : parsed.commands()) {
        ++kinds[command.kind];
        // Every command is checked on all four coordinates, so those a kind does not use must lie
        // in range too.
        for (const float coordinate : {command.x, command.y, command.x2, command.y2}) {
            EXPECT_GE(coordinate, -40.0f);
            EXPECT_LE(coordinate, 1000.0f);
        }
    }
    // The count asked for covers the actions alone; 300 waits and one closing shot come on top.
    EXPECT_EQ(kinds[Kind::Tap] + kinds[Kind::Drag] + kinds[Kind::Key], 300);
    EXPECT_EQ(kinds[Kind::Wait], 300);
    EXPECT_GT(kinds[Kind::Tap], 0);
    EXPECT_GT(kinds[Kind::Drag], 0);
    EXPECT_GT(kinds[Kind::Key], 0);
    EXPECT_EQ(kinds[Kind::Shot], 1);
    EXPECT_EQ(parsed.commands().back().kind, Kind::Shot);
}

} // namespace
