#include "TextFile.h"

#include "engine/renderer/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The player started in the nail studio on its script, as a user would run it.
class NailStudioScriptTest : public ::testing::Test {
protected:
    // A 9:16 frame as the script is written for, small to keep the run short.
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 640;
    static constexpr int kTolerance = 6;

    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("nail-studio-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    int runPlayer(const std::string& arguments) {
        const std::string command = std::string(PLAYER_BINARY) + " --out " + (folder_ / "out").string() +
                                    " " + arguments + " > " + (folder_ / "player.log").string() + " 2>&1";
        return std::system(command.c_str());
    }
    // How many pixels of the picture are within the tolerance of the colour.
    static int pixelsOf(const fs::path& picture, int r, int g, int b, int tolerance = kTolerance) {
        engine::Image image;
        EXPECT_TRUE(image.initWithImageFile(picture.string())) << picture;
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y) {
            for (int x = 0; x < image.getWidth(); ++x) {
                const engine::Color4B pixel = image.getPixel(x, y);
                count += std::abs(pixel.r - r) <= tolerance && std::abs(pixel.g - g) <= tolerance &&
                         std::abs(pixel.b - b) <= tolerance;
            }
        }
        return count;
    }
    fs::path shot(const std::string& name) const { return folder_ / "out" / name; }

    fs::path folder_;
};

TEST_F(NailStudioScriptTest, TheScriptDesignsANailAppliesItToAllAndSavesThePhoto) {
    ASSERT_EQ(runPlayer("--scene NailPresetScene --size " + std::to_string(kWidth) + "x" +
                        std::to_string(kHeight) + " --script " + PLAYER_SCRIPTS "/nail-studio.script"),
              0)
        << readTextFile(folder_ / "player.log");
    const std::string log = readTextFile(folder_ / "out" / "scenes.log");
    std::size_t at = 0;
    for (const char* line : {"NailPresetScene", "form 2", "length 3", "design nail 2", "polish colour 2",
                             "sticker 3", "gem 1 and decoration 2", "apply to all", "photo"}) {
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << " missing or out of order in\n" << log;
    }

    // The second polish colour (245, 77, 65): none on the bare hand, the big nail in the design,
    // then all five small nails on the hand.
    EXPECT_LT(pixelsOf(shot("001-hand-with-finger-3-nails.png"), 245, 77, 65), 20);
    EXPECT_GT(pixelsOf(shot("003-designed-nail.png"), 245, 77, 65), 1500);
    EXPECT_GT(pixelsOf(shot("004-hand-with-five-designed-nails.png"), 245, 77, 65), 5 * 250);
    // The gem's teal on all five nails too.
    EXPECT_GT(pixelsOf(shot("004-hand-with-five-designed-nails.png"), 0, 200, 200), 5 * 10);

    std::vector<fs::path> saved;
    const fs::path album = folder_ / "out" / "storage" / "Star Lantern Ball";
    for (const auto& item : fs::directory_iterator(album)) {
        saved.push_back(item.path());
    }
    ASSERT_EQ(saved.size(), 1u) << "one picture in the album";
    EXPECT_EQ(saved.front().extension(), ".jpg");
    // The hand with its polished nails, without the bar's photo button.
    EXPECT_GT(pixelsOf(saved.front(), 245, 77, 65, 24), 5 * 400);
    EXPECT_LT(pixelsOf(saved.front(), 0xf1, 0xc2, 0x32, 10), 50);
    EXPECT_NE(readTextFile(folder_ / "player.log").find("alert: Save Successfully!"), std::string::npos);
}

} // namespace
