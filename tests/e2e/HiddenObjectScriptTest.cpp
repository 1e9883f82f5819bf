/*
 * Runs the real player binary through `PlayerScriptFixture` and judges it only by what it leaves
 * behind: exit status, console log, scene log and screenshots. One test plays the scripted scene
 * and recognises the drawn parts by counting pixels near their colours. The other passes bad
 * arguments and expects a refusal before any scene log exists.
 */
#include "PlayerScriptFixture.h"

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The player started in the hidden-object scene on its script, as a user would run it.
class HiddenObjectScriptTest : public PlayerScriptFixture {
protected:
    // Pixels per design point on that frame.
    static constexpr double kScale = kWidth / 640.0;

    // The name becomes the prefix of the temp folder, so it must differ from that of other
    // fixtures.
    HiddenObjectScriptTest() : PlayerScriptFixture("hidden-object") {}
    // Takes a screenshot name where the base version takes a path. It hides the base function of
    // the same name, hence the qualified call.
    int pixelsOf(const std::string& name, int r, int g, int b) {
        return PlayerScriptFixture::pixelsOf(shot(name), r, g, b);
    }
};

TEST_F(HiddenObjectScriptTest, TheScriptPlaysTwoWholeGamesAndLeavesForTheMap) {
    ASSERT_EQ(playSceneScript("HiddScene", "hidden-object.script"), 0) << read(folder_ / "player.log");
    ASSERT_TRUE(inOrder(read(folder_ / "out" / "scenes.log"),
                        {"HiddScene", "first game: find 9 of 9", "replay", "second game: find 9 of 9",
                         "LoadingScene", "MapScene"}));

    // The target in the bubble (the targets' blue), the bar part-way (its yellow), and both dialogs.
    EXPECT_GT(pixelsOf("001-first-target-in-the-bubble.png", 0x6f, 0xa8, 0xdc), 500);
    // The scale is 360 / 640 = 0.5625, so the full bar covers 40 * 380 * 0.5625² ≈ 4809 pixels.
    // Four ninths of that is about 2138, and the limits below allow roughly 1683 to 2645.
    const double fullBar = 40 * 380 * kScale * kScale;
    EXPECT_LT(pixelsOf("001-first-target-in-the-bubble.png", 0xff, 0xcc, 0x33), 50) << "empty at the start";
    const int bar = pixelsOf("002-progress-four-of-nine.png", 0xff, 0xcc, 0x33);
    EXPECT_GT(bar, 0.35 * fullBar) << "four of nine is 44 %";
    EXPECT_LT(bar, 0.55 * fullBar);
    // About 39867 pixels at this scale, so each dialog must show more than 19933 in its panel
    // colour.
    const double dialog = 420 * 300 * kScale * kScale;
    EXPECT_GT(pixelsOf("003-done-dialog.png", 0xff, 0xf2, 0xcc), 0.5 * dialog);
    EXPECT_GT(pixelsOf("004-second-game-target.png", 0x6f, 0xa8, 0xdc), 500);
    EXPECT_GT(pixelsOf("005-second-done-dialog.png", 0xff, 0xf2, 0xcc), 0.5 * dialog);
}

TEST_F(HiddenObjectScriptTest, AnUnknownSceneOrABadSeedStopsThePlayerBeforeItStarts) {
    EXPECT_NE(runPlayer("--scene NoSuchScene"), 0);
    const std::string log = read(folder_ / "player.log");
    const std::size_t line = log.find("unknown scene NoSuchScene; the scenes are: ");
    ASSERT_NE(line, std::string::npos) << log;
    // Cuts out the one line with the scene list, so that a name elsewhere in the log cannot
    // satisfy the loop.
    const std::string known = log.substr(line, log.find('\n', line) - line);
    // The leading space ties each match to the start of a name, so "MapScene" inside a longer name
    // would not count.
    for (const char* scene :
         {" BathScene", " HiddScene", " HomeScene", " MapScene", " NailPresetScene", " ReceptionScene"}) {
        EXPECT_NE(known.find(scene), std::string::npos) << known;
    }
    EXPECT_FALSE(fs::exists(folder_ / "out" / "scenes.log"));

    EXPECT_NE(runPlayer("--seed 12x"), 0);
    // The log is read again because the second run's redirection overwrote the first one's text.
    EXPECT_NE(read(folder_ / "player.log").find("bad --seed 12x"), std::string::npos);
}

} // namespace
