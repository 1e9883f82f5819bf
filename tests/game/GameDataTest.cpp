/*
 * Tests how the shared GameData singleton turns a guest's model id into a dressed armature, and
 * how long that armature lives. The fixture empties the singleton and writes an armature file
 * whose bones all show a 5 x 5 placeholder; a typical test then sets a model id, calls
 * initGameArmature and reads the result from the category indexes, the hair name and the size of
 * what a bone shows. Picture size is the evidence of which file, if any, landed on a bone. Later
 * tests follow the armature through a second build, a clear and a change of scene.
 */
#include "GameCoreFixture.h"

#include "Classes/GameData.h"
#include "engine/2d/Sprite.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/armature/DisplayManager.h"
#include "engine/base/LogCapture.h"

#include <gtest/gtest.h>

using namespace engine;
using gametest::GameCoreFixture;

namespace {

// Every bone the dressed model uses, each showing a 5 x 5 placeholder until dressed.
const char* const kBones[] = {"dress_in_model1_2",
                              "dress_in_model1_1",
                              "close_eye",
                              "hair_1",
                              "top_1",
                              "top_2",
                              "bottom_1",
                              "bottom_2",
                              "dress_1",
                              "dress_2",
                              "headwear_1",
                              "necklace_1",
                              "earrings_1",
                              "bag_1",
                              "bag_2",
                              "shoes_1",
                              "shoes_2",
                              "suits_1",
                              "suits_2",
                              "suits_3",
                              "glove_1",
                              "glove_2",
                              "glove_3"};

// Adds the dress armature file to the game core. GameData is not among the singletons that newRun
// destroys, so this class empties it both before and after a test.
class GameDataTest : public GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        ASSERT_TRUE(openRendering());
        data()->clearAllData();
        // clearAllData leaves the hair name as it was, so it is set by hand here; otherwise the
        // name from an earlier test would carry over.
        data()->setHairName("1");
        writePicture("ui/test_part.png", 5, 5, Color4B(255, 255, 255, 255));
        std::string bones;
        for (const char* bone : kBones) {
            // The comma goes in front of each entry but the first, since JSON allows none after
            // the last.
            bones += std::string(bones.empty() ? "" : ",") + R"({ "name": ")" + bone +
                     R"(", "displays": [ { "type": "image", "path": "ui/test_part.png" } ] })";
        }
        // The movements carry the hair numbers 1 to 4 as names because the build plays the one
        // named like the hair: guest 0 gets hair 3 and so plays "3".
        writeFile(GameData::kDressArmatureFile, R"({ "armatures": [ { "name": "dress_hair", "bones": [)" +
                                                    bones +
                                                    R"(], "movements": [ { "name": "1", "duration": 60 },
            { "name": "2", "duration": 60 }, { "name": "3", "duration": 60 }, { "name": "4", "duration": 60 } ] } ] })");
    }
    void TearDown() override {
        // Comes before the base teardown, so the look lets go of its armature while the renderer
        // and the temp folder still exist.
        data()->clearAllData();
        GameCoreFixture::TearDown();
    }
    static GameData* data() { return GameData::getInstance(); }
    // The size of what a bone shows; (0, 0) when it shows nothing.
    static Size shown(const std::string& bone) {
        // Neither the armature nor the bone is checked for null, so call this only after a build
        // and with a name from kBones.
        Node* node = data()->getGameArmature()->getBone(bone)->getDisplayManager()->getDisplayRenderNode();
        return node ? node->getContentSize() : Size{};
    }
};

// --- The defaults of each guest ----------------------------------------------------------------

class GuestDefaultsTest : public GameDataTest, public ::testing::WithParamInterface<int> {};

// The three tables are indexed by model id: guest 0 wears hair 3, dress 3 and shoes 4, guest 3
// wears hair 4, dress 4 and shoes 3.
TEST_P(GuestDefaultsTest, TheArmatureTakesTheGuestsDefaultLook) {
    const int model = GetParam();
    const int hair[] = {3, 2, 1, 4};
    const int dress[] = {3, 2, 1, 4};
    const int shoes[] = {4, 2, 1, 3};
    data()->setModelId(model);
    data()->initGameArmature();
    ASSERT_NE(data()->getGameArmature(), nullptr);

    EXPECT_EQ(data()->getHairName(), std::to_string(hair[model]));
    EXPECT_EQ(data()->getGameArmature()->getAnimation()->getCurrentMovementID(), std::to_string(hair[model]));
    // Walks the game's own category list, so a category added there is expected to read kNoItem
    // until it gets a branch here.
    for (const std::string& category : GameData::kDressCategories) {
        long expected = GameData::kNoItem;
        if (category == "hair") {
            expected = hair[model];
        } else if (category == "dress") {
            expected = dress[model];
        } else if (category == "shoes") {
            expected = shoes[model];
        }
        EXPECT_EQ(data()->getDressTypeIndex(category), expected) << category;
    }
    // Categories without an item show nothing on any of their bones.
    for (const char* bone :
         {"top_1", "top_2", "bottom_1", "bottom_2", "headwear_1", "necklace_1", "earrings_1", "bag_1",
          "bag_2", "suits_1", "suits_2", "suits_3", "glove_1", "glove_2", "glove_3", "close_eye"}) {
        // These bones started with the 5 x 5 placeholder, so an empty size proves that the build
        // took the display away.
        EXPECT_EQ(shown(bone), Size{}) << bone;
    }
    // Worn categories show their bones.
    for (const char* bone : {"hair_1", "dress_1", "dress_2", "shoes_1", "shoes_2"}) {
        // No item pictures exist in this test, so what is still visible here is the placeholder.
        EXPECT_NE(shown(bone), Size{}) << bone;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryGuest, GuestDefaultsTest, ::testing::Values(0, 1, 2, 3));

// Each picture has its own size, so a bone's size tells which file it took. Guest 0 needs hair 3,
// dress 3 and shoes 4, which is why the files are named 3_1 and 4.
TEST_F(GameDataTest, ItemPicturesGoOnTheirBonesAndOnlyTheFirstPartFallsBack) {
    writePicture("studio/animation/dress/replace/dress_in_model_1.png", 7, 7, Color4B(1, 1, 1, 255));
    writePicture("studio/animation/dress/replace/dress_in_head_1.png", 9, 9, Color4B(2, 2, 2, 255));
    writePicture("content/dress/dress/3_1.png", 11, 11, Color4B(3, 3, 3, 255));
    writePicture("content/dress/shoes/4.png", 13, 13, Color4B(4, 4, 4, 255));
    writePicture("content/dress/hair/3_1.png", 17, 17, Color4B(5, 5, 5, 255));
    data()->setModelId(0);
    data()->initGameArmature();

    EXPECT_EQ(shown("dress_in_model1_2"), Size(7, 7));
    EXPECT_EQ(shown("dress_in_model1_1"), Size(9, 9));
    EXPECT_EQ(shown("hair_1"), Size(17, 17));
    EXPECT_EQ(shown("dress_1"), Size(11, 11));
    EXPECT_EQ(shown("shoes_1"), Size(13, 13)) << "part 1 falls back to the single picture";
    // Later parts without a picture keep what they showed.
    EXPECT_EQ(shown("dress_2"), Size(5, 5));
    // The single picture 4.png fills in for part 1 alone: had it served part 2 as well, this would
    // read 13 x 13.
    EXPECT_EQ(shown("shoes_2"), Size(5, 5));
}

// --- One armature per day ----------------------------------------------------------------------

TEST_F(GameDataTest, ASecondBuildOnlyLogs) {
    data()->initGameArmature();
    Armature* first = data()->getGameArmature();
    LogCapture log;
    data()->setModelId(2);
    data()->initGameArmature();
    EXPECT_EQ(data()->getGameArmature(), first);
    // Guest 2 would have brought hair 1; the 3 is from the first build, made for guest 0.
    EXPECT_EQ(data()->getHairName(), "3");
    EXPECT_TRUE(log.contains("===========================>Game Armature is exist!!"));
}

TEST_F(GameDataTest, ClearingStartsANewDayButKeepsTheHairName) {
    data()->setModelId(3);
    data()->initGameArmature();
    Layer* holder = Layer::create();
    data()->showArmatureInNode(holder);
    // Holding a reference keeps the old armature alive past the clear, so its parent can still be
    // read and its address cannot be reused by the next armature compared below.
    RefPtr<Armature> armature = data()->getGameArmature();

    data()->clearAllData();
    EXPECT_EQ(data()->getModelId(), 0);
    EXPECT_EQ(data()->getGameArmature(), nullptr);
    EXPECT_EQ(armature->getParent(), nullptr);
    EXPECT_EQ(data()->getDressTypeIndex("hair"), GameData::kNoItem);
    EXPECT_EQ(data()->getHairName(), "4");
    EXPECT_FALSE(ArmatureDataManager::getInstance()->isArmatureFileCached(GameData::kDressArmatureFile));

    // The next day's build overwrites it.
    data()->initGameArmature();
    // The clear put the model id back to 0, so this build gives guest 0's hair 3 in place of guest
    // 3's 4.
    EXPECT_EQ(data()->getHairName(), "3");
    EXPECT_NE(data()->getGameArmature(), armature.get());
}

TEST_F(GameDataTest, TheArmatureOutlivesTheSceneThatShowedItAndAnimatesInTheNext) {
    data()->initGameArmature();
    Armature* armature = data()->getGameArmature();
    Scene* first = makeScene("first");
    director->runWithScene(first);
    data()->showArmatureInNode(first->getChildren().front());
    frames(10);
    EXPECT_GT(armature->getAnimation()->getCurrentFrame(), 0.0f);

    // The first scene goes; the armature stays with the shared look.
    director->replaceScene(makeScene("second"));
    // The replacement takes effect in the main loop, not in the call, so frames must run before
    // the new scene is looked at.
    frames(2);
    ASSERT_EQ(runningName(), "second");
    EXPECT_EQ(data()->getGameArmature(), armature);
    EXPECT_EQ(armature->getParent(), nullptr);
    // The one reference left is the shared look's own; the first scene's layer has given up the
    // reference it held as parent.
    EXPECT_EQ(armature->getReferenceCount(), 1u);

    data()->showArmatureInNode(director->getRunningScene()->getChildren().front());
    EXPECT_EQ(armature->getParent(), director->getRunningScene()->getChildren().front());
    armature->getAnimation()->play("1");
    frames(10);
    EXPECT_GT(armature->getAnimation()->getCurrentFrame(), 0.0f);
}

TEST_F(GameDataTest, ObjectSettersRetainTheNewAndReleaseTheOld) {
    RefPtr<Sprite> sprite = Sprite::create("ui/test_part.png");
    ASSERT_TRUE(sprite);
    data()->setSignSprite(sprite.get());
    data()->setSignSprite(sprite.get());
    // Setting the same sprite twice must still count once: retaining again without releasing the
    // old one would give 4. No frame runs in this test, so the pool's reference stays in the
    // count.
    EXPECT_EQ(sprite->getReferenceCount(), 3u); // ours, the frame's pool, the shared look's
    data()->setSignSprite(nullptr);
    EXPECT_EQ(sprite->getReferenceCount(), 2u);
}

TEST_F(GameDataTest, CategoriesWithoutAnEntryReadNone) {
    EXPECT_EQ(data()->getDressTypeIndex("bag"), GameData::kNoItem);
    data()->setDressTypeIndex("bag", 2);
    // The second write replaces the first, so the category holds 5 and not 2.
    data()->setDressTypeIndex("bag", 5);
    EXPECT_EQ(data()->getDressTypeIndex("bag"), 5);
}

// Covers the two missing halves in turn: first a node but no armature, where the node must stay
// without children, then an armature but no node, where the armature must stay without a parent.
TEST_F(GameDataTest, ShowingWithoutAnArmatureOrANodeDoesNothing) {
    Layer* node = Layer::create();
    data()->showArmatureInNode(node);
    EXPECT_TRUE(node->getChildren().empty());
    data()->initGameArmature();
    data()->showArmatureInNode(nullptr);
    EXPECT_EQ(data()->getGameArmature()->getParent(), nullptr);
}

} // namespace
