#include "PlayerScriptFixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The player started in the nail studio on its script, as a user would run it.
class NailStudioScriptTest : public PlayerScriptFixture {
protected:
    NailStudioScriptTest() : PlayerScriptFixture("nail-studio") {}
};

TEST_F(NailStudioScriptTest, TheScriptDesignsANailAppliesItToAllAndSavesThePhoto) {
    ASSERT_EQ(playSceneScript("NailPresetScene", "nail-studio.script"), 0) << read(folder_ / "player.log");
    ASSERT_TRUE(inOrder(read(folder_ / "out" / "scenes.log"),
                        {"NailPresetScene", "form 2", "length 3", "design nail 2", "polish colour 2",
                         "sticker 3", "gem 1 and decoration 2", "apply to all", "photo"}));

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
    EXPECT_NE(read(folder_ / "player.log").find("alert: Save Successfully!"), std::string::npos);
}

} // namespace
