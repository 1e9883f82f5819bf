#include "PlayerScriptFixture.h"

#include <string>
#include <tuple>

namespace {

// The player started in the make-up room on its script, as a user would run it.
class MakeUpScriptTest : public PlayerScriptFixture {
protected:
    MakeUpScriptTest() : PlayerScriptFixture("make-up") {}
};

TEST_F(MakeUpScriptTest, TheScriptPaintsTheFaceAndTheDressUpRoomShowsTheBakedMakeUp) {
    ASSERT_EQ(playSceneScript("MakeUpScene", "make-up.script"), 0) << read(folder_ / "player.log");
    ASSERT_TRUE(
        inOrder(read(folder_ / "out" / "scenes.log"),
                {"MakeUpScene", "eye shadow", "blusher", "lip colour", "hair", "finish", "DressUpScene"}));
    // Eye shadow 1 (164, 54, 216), blusher 1 (242, 96, 114) and lipstick 6 (229, 36, 34): none on
    // the bare face, on the painted face, and smaller on the dressed model after the finish.
    for (const auto& [r, g, b] : {std::tuple{164, 54, 216}, std::tuple{242, 96, 114}}) {
        EXPECT_LT(pixelsOf(shot("002-make-up-page-1.png"), r, g, b), 20);
        EXPECT_GT(pixelsOf(shot("003-make-up-eye-shadow-and-blusher.png"), r, g, b), 2000);
        EXPECT_GT(pixelsOf(shot("008-dress-up-with-make-up.png"), r, g, b), 150);
    }
    EXPECT_GT(pixelsOf(shot("004-make-up-lips.png"), 229, 36, 34), 500);
    EXPECT_GT(pixelsOf(shot("008-dress-up-with-make-up.png"), 229, 36, 34), 40);
}

} // namespace
