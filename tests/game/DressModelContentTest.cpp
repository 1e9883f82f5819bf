/*
 * Builds the shared guest from the content pack once for each model id and checks both the result
 * and how it is drawn. SetUp stops short of building: each test calls initGameArmature itself,
 * which lets the first one capture the log from the start. wornPictures derives the expected bone
 * and file pairs from GameData, and both tests compare the model against that list, one by texture
 * and the other by pixels on the screen.
 */
#include "ContentPackPaths.h"
#include "GameCoreFixture.h"

#include "Classes/GameData.h"
#include "engine/2d/Sprite.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/Bone.h"
#include "engine/armature/DisplayManager.h"
#include "engine/base/FileUtils.h"
#include "engine/base/LogCapture.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/TextureCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using gametest::GameCoreFixture;

namespace {

// The dressed model as the map builds it, from the generated content pack instead of fixture files.
class DressModelContentTest : public GameCoreFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        ASSERT_TRUE(openRendering());
        FileUtils::getInstance()->setAssetRoot(ContentPackPaths::kAssetRoot);
        // Cleared first, so the model id is set on fresh data and nothing worn in an earlier run
        // is carried over.
        data()->clearAllData();
        data()->setModelId(GetParam());
    }
    void TearDown() override {
        data()->clearAllData();
        GameCoreFixture::TearDown();
    }
    static GameData* data() { return GameData::getInstance(); }
    // Fetched anew on each call because the model does not exist until the test has called
    // initGameArmature.
    static Armature* armature() { return data()->getGameArmature(); }
    // Gives null for an unknown bone, for a bone showing nothing and for a display that is not a
    // Sprite.
    static Sprite* shownSprite(const std::string& bone) {
        Bone* found = armature()->getBone(bone);
        return found ? dynamic_cast<Sprite*>(found->getDisplayManager()->getDisplayRenderNode()) : nullptr;
    }
    // The picture files a bone should show: the guest's skins and the parts of each worn item.
    static std::vector<std::pair<std::string, std::string>> wornPictures() {
        // Model ids start at 0 and the files at 1: id 0 wears dress_in_model_1.png and
        // dress_in_head_1.png, id 3 the files ending in 4. The bone names keep their "model1" for
        // each guest.
        const int n = data()->getModelId() + 1;
        std::vector<std::pair<std::string, std::string>> worn = {
            {"dress_in_model1_2",
             "studio/animation/dress/replace/dress_in_model_" + std::to_string(n) + ".png"},
            {"dress_in_model1_1",
             "studio/animation/dress/replace/dress_in_head_" + std::to_string(n) + ".png"},
        };
        for (const std::string& category : GameData::kDressCategories) {
            const long item = data()->getDressTypeIndex(category);
            if (item == GameData::kNoItem) {
                continue;
            }
            // One entry per bone up to the first missing number. Item 2 of shoes expects
            // content/dress/shoes/2_1.png on shoes_1 and 2_2.png on shoes_2, if the model has both
            // bones.
            for (int part = 1; armature()->getBone(category + "_" + std::to_string(part)); ++part) {
                worn.emplace_back(category + "_" + std::to_string(part), "content/dress/" + category + "/" +
                                                                             std::to_string(item) + "_" +
                                                                             std::to_string(part) + ".png");
            }
        }
        return worn;
    }
};

TEST_P(DressModelContentTest, TheGuestIsBuiltFromThePackWithoutAnyMissingFile) {
    LogCapture log;
    data()->initGameArmature();
    ASSERT_NE(armature(), nullptr);

    // A warning fails the test even when the model comes out complete, since a missing file may be
    // reported and then passed over.
    for (const LogCapture::Line& line : log.lines()) {
        EXPECT_LT(static_cast<int>(line.priority), static_cast<int>(LogPriority::Warn))
            << line.tag << ": " << line.message;
    }
    EXPECT_FALSE(log.contains("missing"));
    EXPECT_FALSE(log.contains("not found"));
    // Hair is a movement and not a picture, so the chosen style shows in what the animation is
    // playing.
    EXPECT_EQ(armature()->getAnimation()->getCurrentMovementID(), data()->getHairName());
    // Every category has a bone to dress, so the dress-up scenes can put any item on.
    for (const std::string& category : GameData::kDressCategories) {
        EXPECT_NE(armature()->getBone(category + "_1"), nullptr) << category;
    }
    EXPECT_NE(armature()->getBone("close_eye"), nullptr);

    const auto worn = wornPictures();
    // Keeps the loop below from passing on a nearly empty list: the two skins are always in it, so
    // at least three worn parts must follow.
    EXPECT_GE(worn.size(), 5u) << "skins, hair, dress and shoes";
    for (const auto& [bone, path] : worn) {
        Sprite* sprite = shownSprite(bone);
        ASSERT_NE(sprite, nullptr) << bone;
        // Looks the picture up in the cache without loading it, so the check cannot itself supply
        // a file the build failed to load.
        Texture2D* picture = TextureCache::getInstance()->getTextureForKey(path);
        EXPECT_NE(picture, nullptr) << path << " was never loaded";
        EXPECT_EQ(sprite->getTexture(), picture) << bone << " does not show " << path;
        EXPECT_EQ(sprite->getDisplayedOpacity(), 255) << bone;
    }
}

TEST_P(DressModelContentTest, TheDressedGuestStoodInTheMiddleIsDrawnInsideThePortraitBox) {
    data()->initGameArmature();
    ASSERT_NE(armature(), nullptr);
    Scene* scene = makeScene("photo");
    director->runWithScene(scene);
    data()->showArmatureInNode(scene->getChildren().front());
    // The model is centred on its origin; scenes stand her in the middle of the box.
    armature()->setPosition(320.0f, 480.0f);
    frames(2);

    // The box is in the model's own coordinates, with the origin in its middle. Moved by (320,
    // 480) it becomes the screen from (0, 0) to (640, 960).
    const Rect box(-320, -480, 640, 960);
    for (const auto& [bone, path] : wornPictures()) {
        const Rect shown = armature()->getBone(bone)->getDisplayManager()->getBoundingBox();
        // Two opposite corners inside the box are enough, since both rectangles have their sides
        // along the axes.
        EXPECT_TRUE(box.containsPoint(shown.origin) &&
                    box.containsPoint(Vec2(shown.getMaxX(), shown.getMaxY())))
            << bone << " lies outside the box";

        // Low in the middle of the picture, below its name: nothing worn covers it there.
        Sprite* sprite = shownSprite(bone);
        const Size size = sprite->getContentSize();
        const Vec2 spot(size.width * 0.5f, size.height * 0.15f);
        const Vec2 onScreen = sprite->convertToWorldSpace(spot);
        Image image;
        ASSERT_TRUE(image.initWithImageFile(path));
        // Node coordinates count from the bottom and image rows from the top: for a picture 100
        // high the spot is at y 15, which is row 85. The screen row on the next step is turned
        // over the same way, from 960.
        const Color4B expected =
            image.getPixel(static_cast<int>(spot.x), static_cast<int>(size.height - spot.y));
        const Color4B drawn = pixel(static_cast<int>(onScreen.x), static_cast<int>(960.0f - onScreen.y));
        EXPECT_NEAR(drawn.r, expected.r, 3) << bone;
        EXPECT_NEAR(drawn.g, expected.g, 3) << bone;
        EXPECT_NEAR(drawn.b, expected.b, 3) << bone;
    }
}

// Model ids 0 to 3, which pick the skin files numbered 1 to 4.
INSTANTIATE_TEST_SUITE_P(EveryGuest, DressModelContentTest, ::testing::Values(0, 1, 2, 3));

} // namespace
