#include "PlayerScriptFixture.h"

#include <string>

namespace {

// The player started in the spa on its script, as a user would run it.
class SpaScriptTest : public PlayerScriptFixture {
protected:
    SpaScriptTest() : PlayerScriptFixture("spa") {}

    // Nearly white: the foam (the eye whites and the towel are a few steps off it).
    int foamPixels(const std::string& name) { return pixelsOf(shot(name), 253, 253, 253, 2); }
};

TEST_F(SpaScriptTest, TheScriptFoamsAndWipesHerFaceTreatsAPimpleLaysBothEyeMasksAndFinishes) {
    ASSERT_EQ(playSceneScript("SpaScene", "spa.script"), 0) << read(folder_ / "player.log");
    ASSERT_TRUE(inOrder(read(folder_ / "out" / "scenes.log"),
                        {"SpaScene", "page 1: the cleanser", "the sponge wipes", "page 3: the needle",
                         "page 5: the cucumber", "a page turn takes both masks off",
                         "page 7: the finishing tool", "LoadingLayer"}));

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
