#include "PlayerScriptFixture.h"

#include <string>

namespace {

// The player started in the spa on its script, as a user would run it.
class SpaScriptTest : public PlayerScriptFixture {
protected:
    // A 9:16 frame as the script is written for, small to keep the run short.
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 640;

    SpaScriptTest() : PlayerScriptFixture("spa") {}

    // Nearly white: the foam (the eye whites and the towel are a few steps off it).
    int foamPixels(const std::string& name) { return pixelsOf(shot(name), 253, 253, 253, 2); }
};

TEST_F(SpaScriptTest, TheScriptFoamsAndWipesHerFaceTreatsAPimpleLaysBothEyeMasksAndFinishes) {
    ASSERT_EQ(runPlayer("--scene SpaScene --size " + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                        " --script " + PLAYER_SCRIPTS "/spa.script"),
              0)
        << read(folder_ / "player.log");
    const std::string log = read(folder_ / "out" / "scenes.log");
    std::size_t at = 0;
    for (const char* line : {"SpaScene", "page 1: the cleanser", "the sponge wipes", "page 3: the needle",
                             "page 5: the cucumber", "a page turn takes both masks off",
                             "page 7: the finishing tool", "LoadingLayer"}) {
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << " missing or out of order in\n" << log;
    }

    // Foam on her face, then most of it wiped away.
    const int before = foamPixels("002-spa-page-1.png");
    const int foamed = foamPixels("003-spa-foam.png");
    EXPECT_GT(foamed, before + 500);
    EXPECT_LT(foamPixels("004-spa-foam-wiped.png"), foamed - 500);
    // The third pimple's yellow pus, fading.
    EXPECT_LT(pixelsOf(shot("004-spa-foam-wiped.png"), 243, 224, 122, 20), 20);
    EXPECT_GT(pixelsOf(shot("005-spa-pimple.png"), 243, 224, 122, 20), 150);
    // The cucumber and the gel mask on her eyes, gone after the page turn.
    EXPECT_GT(pixelsOf(shot("006-spa-eye-masks.png"), 143, 209, 158), 2000);
    EXPECT_GT(pixelsOf(shot("006-spa-eye-masks.png"), 143, 184, 232), 2000);
    EXPECT_LT(pixelsOf(shot("007-spa-page-6-masks-off.png"), 143, 209, 158), 50);
    EXPECT_LT(pixelsOf(shot("007-spa-page-6-masks-off.png"), 143, 184, 232), 50);
}

} // namespace
