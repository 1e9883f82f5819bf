/*
 * Starts the player binary as a separate process and checks the files it writes. `runPlayer`
 * stores the script, launches the player and captures its console; the tests then read the log,
 * the screenshots and the album from the same folder. Short scripts cover screenshot output and
 * script errors, while the built-in script is followed through the whole game.
 */
#include "TextFile.h"

#include "engine/renderer/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class PlayerRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id is enough here because tests in one process run one after another, and
        // each starts by clearing the folder.
        folder_ = fs::temp_directory_path() / ("player-run-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // An empty script plays the default one, the main road.
    int runPlayer(const std::string& script, const std::string& size) {
        // The output folder and the console log are separate paths, so "out" holds nothing but
        // what the player wrote itself.
        std::string command =
            std::string(PLAYER_BINARY) + " --size " + size + " --out " + (folder_ / "out").string();
        if (!script.empty()) {
            const fs::path scriptPath = folder_ / "test.script";
            std::ofstream(scriptPath) << script;
            command += " --script " + scriptPath.string();
        }
        // The order matters: standard output goes to the file first, then standard error joins it,
        // so error messages end up in the log too.
        command += " > " + (folder_ / "player.log").string() + " 2>&1";
        return std::system(command.c_str());
    }

    std::string read(const fs::path& path) { return readTextFile(path); }

    fs::path folder_;
};

TEST_F(PlayerRunTest, WritesNumberedScreenshotsOfTheFrameAndTheSceneLog) {
    ASSERT_EQ(runPlayer("wait 0.5\nshot first\nwait 0.5\nshot second\n", "360x640"), 0)
        << read(folder_ / "player.log");
    // Numbers follow the order of the shots and start at 001; the label comes from the script.
    for (const char* name : {"001-first.png", "002-second.png"}) {
        engine::Image image;
        ASSERT_TRUE(image.initWithImageFile((folder_ / "out" / name).string())) << name;
        EXPECT_EQ(image.getWidth(), 360);
        EXPECT_EQ(image.getHeight(), 640);
    }
    const std::string log = read(folder_ / "out" / "scenes.log");
    EXPECT_NE(log.find(" s  "), std::string::npos) << log;
}

TEST_F(PlayerRunTest, AFaultyScriptStopsBeforeTheGameStarts) {
    // The first line is valid and the second is not. Since no scene log appears, the whole script
    // is checked before its first command runs.
    EXPECT_NE(runPlayer("wait 1\nfly away\n", "360x640"), 0);
    EXPECT_NE(read(folder_ / "player.log").find("line 2: unknown command 'fly'"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder_ / "out" / "scenes.log"));
}

TEST_F(PlayerRunTest,
       TheMainRoadGoesFromTheGuestChoiceThroughEveryCareSceneBothPhotoBoothsTheCakeAndTheTableAndBack) {
    ASSERT_EQ(runPlayer("", "360x640"), 0) << read(folder_ / "player.log");
    const std::string log = read(folder_ / "out" / "scenes.log");
    // Search position in the log, moving forward only, so the scenes must appear in the listed
    // order.
    std::size_t at = 0;
    // The care scenes lead one into the next, the make-up room's finish into the dress-up room; the
    // dress-up room leads into both photo booths, the second booth's "next" to the cake, the cake's
    // frame to the table.
    for (const char* scene :
         {"HomeScene", "LoadingLayer", "TransitionWithDelegate", "ReceptionScene", "MapScene", "BathScene",
          "SpaScene", "MakeUpScene", "DressUpScene", "PhotoScene", "PhotoSecondScene", "CakeScene",
          "TableScene", "MapScene", "ReceptionScene"}) {
        at = log.find(scene, at);
        ASSERT_NE(at, std::string::npos) << scene << " missing or out of order in\n" << log;
        // Steps past the start of the match. `MapScene` and `ReceptionScene` are listed twice, and
        // their second search must find a later entry, not the same one again.
        ++at;
    }
    int shots = 0;
    for (const auto& item : fs::directory_iterator(folder_ / "out")) {
        // The comparison adds 1 or 0. The iterator does not enter subfolders, so album pictures
        // are not counted.
        shots += item.path().extension() == ".png";
    }
    EXPECT_GE(shots, 5);

    // Both booths, the cake and the table saved their framed picture into the album: JPEGs a person
    // can open.
    const fs::path album = folder_ / "out" / "storage" / "Velvet Garden Fete";
    // Must hold before the loop, because `directory_iterator` throws on a missing folder.
    ASSERT_TRUE(fs::is_directory(album)) << read(folder_ / "player.log");
    int pictures = 0;
    for (const auto& item : fs::directory_iterator(album)) {
        engine::Image picture;
        ASSERT_TRUE(picture.initWithImageFile(item.path().string())) << item.path();
        EXPECT_EQ(item.path().extension(), ".jpg");
        EXPECT_FALSE(picture.hasAlpha());
        EXPECT_GT(picture.getWidth(), 100);
        ++pictures;
    }
    // One picture each from the two booths, the cake and the table. The exact count also catches a
    // scene that saves twice.
    EXPECT_EQ(pictures, 4);
}

} // namespace
