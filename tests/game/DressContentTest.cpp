/*
 * Walks the categories in GameData::kDressCategories and checks the generated pack on disk against
 * them. SetUp points FileUtils at the pack before the shared model is built, so pictures, bones
 * and movements come from the same place. The test takes the number of items from the icon folder,
 * then asks for what each item needs: a movement for hair, one make-up picture for an accessory,
 * one picture per bone for the rest.
 */
#include "ContentPackPaths.h"
#include "GameCoreFixture.h"

#include "Classes/GameData.h"
#include "Classes/scene/DressUpScene.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/base/FileUtils.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The generated pack against what the dress-up room offers: every item of every grid has what
// putting it on needs, on bones the dressed model has.
class DressContentTest : public gametest::GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        engine::FileUtils::getInstance()->setAssetRoot(ContentPackPaths::kAssetRoot);
        // Cleared before building, so the model does not depend on data an earlier test left in
        // the singleton.
        GameData::getInstance()->clearAllData();
        GameData::getInstance()->initGameArmature();
    }
    void TearDown() override {
        GameData::getInstance()->clearAllData();
        GameCoreFixture::TearDown();
    }
    static bool exists(const std::string& path) {
        return engine::FileUtils::getInstance()->isFileExist(path);
    }
};

TEST_F(DressContentTest, EveryItemOfEveryGridHasItsPicturesOrMovement) {
    engine::Armature* model = GameData::getInstance()->getGameArmature();
    ASSERT_NE(model, nullptr);
    const std::set<std::string> takenOffByItemOne = {"earrings", "suits",    "headwear",
                                                     "glove",    "necklace", "bag"};
    const std::set<std::string> accessories = {"headwear", "necklace", "earrings"};
    for (const std::string& category : GameData::kDressCategories) {
        const std::string folder = category == "hair" || accessories.contains(category)
                                       ? "content/makeup/" + category + "/icon"
                                       : "content/dress/" + category + "/icon";
        // The count is also the highest item number: five files mean 1.png to 5.png must exist, so
        // a gap in the numbering fails below.
        const std::size_t icons = engine::FileUtils::getInstance()->listFiles(folder).size();
        EXPECT_GE(icons, 4u) << category;
        // Stops here because the part loop below would run zero times without a first bone and
        // pass having checked nothing.
        ASSERT_NE(model->getBone(category + "_1"), nullptr) << category;
        for (std::size_t item = 1; item <= icons; ++item) {
            const std::string i = std::to_string(item);
            EXPECT_TRUE(exists(folder + "/" + i + ".png")) << category << " icon " << i;
            if (item == 1 && takenOffByItemOne.contains(category)) {
                EXPECT_FALSE(exists("content/dress/" + category + "/1_1.png"))
                    << category << ": item 1 takes it off";
                continue;
            }
            if (category == "hair") {
                // Hair has no picture per item; its item number is the name of a movement, read
                // back after playing it.
                model->getAnimation()->play(i);
                EXPECT_EQ(model->getAnimation()->getCurrentMovementID(), i) << "hair " << i;
                continue;
            }
            if (accessories.contains(category)) {
                EXPECT_TRUE(exists("content/makeup/" + category + "/" + i + ".png")) << category << " " << i;
                continue;
            }
            // Ends at the first missing bone, so part numbers must run without gaps. With bones
            // shoes_1 and shoes_2, item 3 needs 3_1.png (or 3.png) and 3_2.png.
            for (int k = 1; model->getBone(category + "_" + std::to_string(k)); ++k) {
                const std::string path =
                    "content/dress/" + category + "/" + i + "_" + std::to_string(k) + ".png";
                EXPECT_TRUE(exists(path) ||
                            (k == 1 && exists("content/dress/" + category + "/" + i + ".png")))
                    << path;
            }
        }
    }
}

} // namespace
