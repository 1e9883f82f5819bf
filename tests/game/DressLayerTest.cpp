/*
 * Exercises DressLayer on a three-bone model whose pictures and armature file the fixture writes
 * itself. SetUp writes the files, registers the armature, creates the model and then builds a
 * layer over it. The tests change clothes or skins through the layer and read the result back from
 * the display node of each bone. Pictures are told apart by their cached texture, and one test
 * also draws a skin and reads the pixel.
 */
#include "GameCoreFixture.h"

#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "Classes/modules/DressLayer.h"
#include "engine/2d/Sprite.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/base/Create.h"
#include "engine/base/LogCapture.h"
#include "engine/renderer/TextureCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Armature;
using engine::Color4B;
using engine::Sprite;
using engine::Vec2;

// A dress layer over a given model that records the order of its hooks.
class RecordingDressLayer : public DressLayer {
public:
    static RecordingDressLayer* create(Armature* model) { return engine::create<RecordingDressLayer>(model); }
    // The model is set before initWithFile, so whatever runs during the build already finds it.
    bool init(Armature* model) {
        model_ = model;
        return initWithFile("studio/ui/empty.json");
    }
    void initModel() override { hooks.push_back("initModel"); }
    void replaceModel() override { hooks.push_back("replaceModel"); }
    void initGridAndAdapter() override { hooks.push_back("initGridAndAdapter"); }
    // The two grid hooks are left empty and unrecorded, so the list holds just the three building
    // steps.
    void showGrid() override {}
    void hideGrid() override {}

    std::vector<std::string> hooks;

private:
    // Lets engine::create reach the private constructor; other code has to go through create.
    friend struct engine::CreateAccess;
    RecordingDressLayer() = default;
};

// A model with a three-part "coat" (bone coat_2 rests at (10, 40)) and pictures for some items:
// item 2 has all three parts, item 3 only its single picture, item 4 none.
class DressLayerTest : public gametest::GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        ASSERT_TRUE(openRendering());
        writePicture("test/base.png", 8, 8, Color4B(255, 255, 255, 255));
        for (int k = 1; k <= 3; ++k) {
            // Part k is 20 wide and 10 * k high, so part 2 is 20 by 20. That differs from the 8 by
            // 8 base picture, which the size check in the item test relies on.
            writePicture(part(2, k), 20, 10 * k, Color4B(200, 0, 0, 255));
        }
        writePicture("content/dress/coat/3.png", 30, 30, Color4B(0, 200, 0, 255));
        writeFile("test/model.ExportJson", R"({ "frameRate": 60, "armatures": [ { "name": "model", "bones": [
            { "name": "coat_1", "displays": [ { "type": "image", "path": "test/base.png" } ] },
            { "name": "coat_2", "x": 10, "y": 40, "displays": [ { "type": "image", "path": "test/base.png" } ] },
            { "name": "coat_3", "displays": [ { "type": "image", "path": "test/base.png" } ] } ] } ] })");
        // Must come before Armature::create, which is given just the name "model" and not the
        // file.
        engine::ArmatureDataManager::getInstance()->addArmatureFileInfo("test/model.ExportJson");
        model = Armature::create("model");
        ASSERT_NE(model.get(), nullptr);
        layer = RecordingDressLayer::create(model.get());
        ASSERT_NE(layer.get(), nullptr);
    }

    static std::string part(long item, int k) {
        return "content/dress/coat/" + std::to_string(item) + "_" + std::to_string(k) + ".png";
    }
    // The picture file the bone shows; "" for none, "?" for another picture.
    std::string shown(const std::string& bone) const {
        // The cast gives null both for a bone without a display node and for a node that is not a
        // Sprite; both count as showing nothing.
        auto* sprite =
            dynamic_cast<Sprite*>(model->getBone(bone)->getDisplayManager()->getDisplayRenderNode());
        if (sprite == nullptr) {
            return "";
        }
        engine::TextureCache* cache = engine::TextureCache::getInstance();
        // Compares texture pointers, not pixels, so two files of the same colour stay distinct. A
        // texture cached only under some other path gives "?".
        for (const std::string& path :
             {part(2, 1), part(2, 2), part(2, 3), std::string("content/dress/coat/3.png"),
              std::string("test/base.png")}) {
            if (cache->getTextureForKey(path) == sprite->getTexture()) {
                return path;
            }
        }
        return "?";
    }

    // Members are destroyed in reverse order, so the layer lets go before the model it was built
    // over.
    engine::RefPtr<Armature> model;
    engine::RefPtr<RecordingDressLayer> layer;
};

TEST_F(DressLayerTest, BuildingRunsTheModelGridAndReplaceHooksInOrder) {
    EXPECT_EQ(layer->hooks, (std::vector<std::string>{"initModel", "replaceModel", "initGridAndAdapter"}));
    EXPECT_EQ(layer->getDressRootPath(), "content/dress");
    // The icon path is a folder and starts with content/, while the icon name is a single file and
    // starts at dress/.
    EXPECT_EQ(layer->getIconPath("coat"), "content/dress/coat/icon");
    EXPECT_EQ(layer->getIconName("coat", 3), "dress/coat/icon/3.png");
}

TEST_F(DressLayerTest, AnItemDressesEachPartAndTheHideFlagTakesMissingPartsOff) {
    const std::string single = "content/dress/coat/3.png";
    struct Step {
        long item;
        bool hide;
        std::vector<std::string> after;
    };
    // The steps build on each other: each row expects what the rows before it left on the bones.
    // Item 3 has no 3_1.png, so part 1 falls back to 3.png; parts 2 and 3 have no picture and keep
    // item 2's until the hide flag is set.
    const std::vector<Step> steps = {
        {2, true, {part(2, 1), part(2, 2), part(2, 3)}},
        {3, false, {single, part(2, 2), part(2, 3)}}, // only part 1 changes
        {3, true, {single, "", ""}},
        {4, false, {single, "", ""}}, // nothing to show, nothing taken off
        {4, true, {"", "", ""}},      // no pictures at all: the whole coat comes off
        {2, true, {part(2, 1), part(2, 2), part(2, 3)}},
    };
    for (const Step& step : steps) {
        layer->changeClothes("coat", step.item, step.hide);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(shown("coat_" + std::to_string(k)), step.after[k - 1])
                << "item " << step.item << (step.hide ? " hiding" : " keeping") << ", part " << k;
        }
    }
    // The last step put item 2 back on, so coat_2 shows the 20 by 20 picture.
    EXPECT_EQ(model->getBone("coat_2")->getDisplayManager()->getDisplayRenderNode()->getContentSize(),
              engine::Size(20, 20))
        << "a part takes its picture's size";
}

TEST_F(DressLayerTest, APartHiddenWithOpacityZeroIsSeenWhenAnItemPutsItBack) {
    NodeHelper::getInstance()->hideBone(model.get(), "coat_1");
    // Putting a picture on the bone has to undo the opacity as well, or the new part would be worn
    // but not visible.
    layer->changeClothes("coat", 2, true);
    auto* sprite =
        dynamic_cast<Sprite*>(model->getBone("coat_1")->getDisplayManager()->getDisplayRenderNode());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getDisplayedOpacity(), 255);
}

TEST_F(DressLayerTest, ACategoryWithoutAFirstBoneOrALayerWithoutAModelChangesNothing) {
    engine::LogCapture log;
    // The model has no bone hat_1. That is an ordinary case and leaves no log line, unlike the
    // missing model below.
    layer->changeClothes("hat", 2, true);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(shown("coat_1"), "test/base.png");

    engine::RefPtr<RecordingDressLayer> empty(RecordingDressLayer::create(nullptr));
    empty->changeClothes("coat", 2, true);
    EXPECT_TRUE(log.contains("没有初始化dress界面的模特..."));
    empty->changeSkinWithScale("coat_1", Sprite::create(), 0.5f);
    empty->changeMakeUps({{"coat_1", Sprite::create()}}, 0.5f);
    // One line from each of the two calls above; changeClothes reports a missing model with a
    // different text, so it does not add to this count.
    EXPECT_EQ(log.count("dress model 未初始化..."), 2);
}

TEST_F(DressLayerTest, IconsAreCountedOnceAndPicturesThatDoNotLoadAreSkipped) {
    writePicture("content/dress/coat/icon/1.png", 10, 10, Color4B(1, 2, 3, 255));
    writePicture("content/dress/coat/icon/2.png", 10, 10, Color4B(1, 2, 3, 255));
    // The text file is listed with the icons but cannot be loaded as a picture, so three names
    // must give two nodes.
    writeFile("content/dress/coat/icon/readme.txt", "three files, two icons");
    EXPECT_FALSE(layer->isIconLoaded("coat"));
    const std::vector<engine::Node*> first = layer->getIconData("coat");
    EXPECT_EQ(first.size(), 2u);
    EXPECT_TRUE(layer->isIconLoaded("coat"));
    // Compares node pointers, so the second call has to return the very same nodes and not new
    // ones for the same files.
    EXPECT_EQ(layer->getIconData("coat"), first);
    EXPECT_EQ(java->callsTo("SystemFunction", "listAssetFiles").size(), 1u) << "the second call is the cache";
    EXPECT_TRUE(layer->getIconDataInMap("hat").empty());
}

TEST_F(DressLayerTest, AScaledSkinIsThePictureDrawnSmallUprightOnItsOwnTexture) {
    writePicture("test/accessory.png", 100, 60, Color4B(20, 120, 220, 255));
    Sprite* skin = layer->getScaleSkin("test/accessory.png", 0.3172f);
    ASSERT_NE(skin, nullptr);
    // Fractions are cut, not rounded: 100 * 0.3172 = 31.72 gives 31, and 60 * 0.3172 = 19.03 gives
    // 19.
    EXPECT_EQ(skin->getContentSize(), engine::Size(31, 19)) << "whole points of the scaled size";
    EXPECT_TRUE(skin->isFlippedY());
    Sprite* plain = layer->getScaleSprite("test/accessory.png", 0.5f);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getContentSize(), engine::Size(50, 30));
    EXPECT_EQ(plain->getParent(), nullptr);

    engine::Scene* scene = engine::Scene::create();
    skin->setPosition(100.0f, 100.0f);
    scene->addChild(skin);
    director->runWithScene(scene);
    frames(1);
    // World y grows upwards and pixel rows count from the top, so the skin at y 100 is read in row
    // 860 of 960.
    const Color4B drawn = pixel(100, 960 - 100);
    EXPECT_NEAR(drawn.r, 20, 3);
    EXPECT_NEAR(drawn.g, 120, 3);
    EXPECT_NEAR(drawn.b, 220, 3);

    engine::LogCapture log;
    EXPECT_EQ(layer->getScaleSkin("test/missing.png", 0.3172f), nullptr);
    EXPECT_TRUE(log.contains("test/missing.png"));
}

TEST_F(DressLayerTest, ASkinWithScaleSitsAtTheRestPositionTimesOneMinusTheScale) {
    Sprite* node = Sprite::create("test/base.png");
    layer->changeSkinWithScale("coat_2", node, 0.5f);
    // The bone rests at (10, 40), and 1 - 0.5 leaves half of it: (5, 20).
    EXPECT_EQ(node->getPosition(), Vec2(5.0f, 20.0f));
    EXPECT_EQ(node->getScale(), 0.5f);
    // The bone shows the node it was given, not a copy, so later changes to that node would be
    // seen on the model.
    EXPECT_EQ(model->getBone("coat_2")->getDisplayManager()->getDisplayRenderNode(), node);
}

} // namespace
