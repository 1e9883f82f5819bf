/*
 * Tests the shared base of the make-up scenes through a small subclass that supplies a model, two
 * bone names and a grid, and counts how often the grid is shown or hidden. Creating the layer runs
 * these hooks, after which the tests call its bone helpers, tool and item taps, icon loading and
 * baking directly. Tools carry their category in their bean; it links a tap to the grid, to the
 * adapter's stored choice and to the icons. Helpers that lack a model are judged by their log
 * lines and their return values.
 */
#include "MakeUpStage.h"

#include "Classes/components/ArmatureFiles.h"
#include "Classes/modules/MakeUpLayer.h"
#include "engine/base/LogCapture.h"
#include "engine/renderer/Texture2D.h"

#include <gtest/gtest.h>

namespace scenetest {
namespace {

using engine::Vec2;

// The base layer with the room's make-up model, or none, and a grid whose showing and hiding are
// counted.
class CountingMakeUpLayer : public MakeUpLayer {
public:
    static CountingMakeUpLayer* create(bool withModel) {
        return engine::create<CountingMakeUpLayer>(withModel);
    }
    bool init(bool withModel) {
        // Stored before the base initialisation, because initModel runs within it and reads this
        // flag.
        withModel_ = withModel;
        return initWithFile("studio/ui/empty.json");
    }
    void initModel() override {
        // The armature data has to be loaded before an armature can be created from it by name.
        // Without the flag, or when loading fails, the model stays null.
        if (withModel_ && files_.add(MakeUpScene::kModelFile)) {
            model_ = engine::Armature::create(MakeUpScene::kModelName);
            addToContentLayer(model_);
        }
    }
    void replaceModel() override {}
    void initSaveBoneNames(std::vector<std::string>* names) override {
        *names = {"eye_shadow_1", "blusher_1"};
        // Both sides are powers of two, which the bake needs for mipmaps; a test sets 300 to get
        // the other case.
        setMakeUpSizeAndScale(engine::Size(256.0f, 256.0f), 0.185f);
    }
    void initGridAndAdapter() override {
        gridView_ = GridView::create(engine::Size(150.0f, 400.0f));
        addToUILayer(gridView_);
        gridAdapter_ = ItemGridAdapter::create(gridView_, "ui/item_border.png");
    }
    // Only the calls are counted, so the tests see when the base class decides to open or close
    // the grid without any movement on screen.
    void showGrid() override { ++shown; }
    void hideGrid() override { ++hidden; }

    int shown = 0;
    int hidden = 0;

protected:
    CountingMakeUpLayer() = default;
    // The constructor is protected, so engine::create reaches it through this friend.
    friend struct engine::CreateAccess;

private:
    bool withModel_ = true;
    ArmatureFiles files_;
};

class MakeUpLayerTest : public MakeUpStage {
protected:
    CountingMakeUpLayer* layerWith(bool model) {
        layer = CountingMakeUpLayer::create(model);
        // The reference keeps the layer alive for the whole test, as it is never added to a scene
        // here; `layer` is only a plain pointer to it.
        held = layer;
        return layer;
    }
    Tool* gridTool(const std::string& category) {
        Tool* tool = Tool::create("content/makeup/9_1/hair_d.png", "", "");
        ToolBean bean;
        // The layer reads the grid category from this field; an empty one marks a tool that opens
        // no grid.
        bean.targetPath = category;
        tool->setLogicData(bean);
        // These tools have no parent node, so this list is what keeps them alive.
        tools.emplace_back(tool);
        return tool;
    }

    CountingMakeUpLayer* layer = nullptr;
    engine::RefPtr<CountingMakeUpLayer> held;
    std::vector<engine::RefPtr<Tool>> tools;
};

TEST_F(MakeUpLayerTest, WithoutAModelTheBoneHelpersLogAndAnswerSafely) {
    ASSERT_NE(layerWith(false), nullptr);
    // Capturing starts after the layer is built, so messages from its creation cannot satisfy the
    // checks.
    engine::LogCapture log;
    EXPECT_FALSE(layer->changeClothes("headwear", 2));
    EXPECT_TRUE(log.contains(MakeUpLayer::kNoModelForItems));
    layer->changeBoneSkin("hair_1", "content/makeup/hair/2.png");
    EXPECT_TRUE(log.contains(MakeUpLayer::kNoModelForSkin));
    engine::Sprite* empty = layer->getMakeUpSprite("blusher_1");
    // The caller gets a sprite without a texture instead of null, and can use it without a check.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_TRUE(log.contains(MakeUpLayer::kNoModelForSprite));
    // Nothing to bake is a transparent picture.
    engine::RefPtr<engine::Image> baked = drawn(layer->saveMakeUpSprite(0.0f, 0.0f));
    ASSERT_TRUE(baked);
    EXPECT_EQ(baked->getPixel(128, 128).a, 0);
}

TEST_F(MakeUpLayerTest, AnItemShowsPartOneFromItsOnePictureAndLeavesTheOtherParts) {
    ASSERT_NE(layerWith(true), nullptr);
    ASSERT_NE(layer->getModel(), nullptr);
    engine::Armature* face = layer->getModel();
    // Kept to compare by address later: part 2 must still show the very same node, not an equal
    // one made anew.
    engine::Node* second = display(face, "eye_shadow_2");
    // Item 3 has only "eye_shadow/3.png": part 1 shows it, part 2 keeps what it had.
    EXPECT_TRUE(layer->changeClothes("eye_shadow", 3));
    EXPECT_TRUE(shows(face, "eye_shadow_1", "content/makeup/eye_shadow/3.png"));
    EXPECT_EQ(display(face, "eye_shadow_2"), second);
    // An item without any picture hides part 1 only.
    EXPECT_TRUE(layer->changeClothes("eye_shadow", 40));
    EXPECT_EQ(display(face, "eye_shadow_1"), nullptr);
    EXPECT_EQ(display(face, "eye_shadow_2"), second);
    // A category without bones answers false.
    EXPECT_FALSE(layer->changeClothes("gloves", 2));
    // A hidden accessory shows at full opacity when one of its items is chosen.
    NodeHelper::getInstance()->hideBone(face, "headwear_1");
    EXPECT_TRUE(layer->changeClothes("headwear", 4));
    EXPECT_TRUE(visible(face, "headwear_1"));
}

TEST_F(MakeUpLayerTest, TheGridFollowsTheToolThatOpenedIt) {
    ASSERT_NE(layerWith(true), nullptr);
    Tool* hair = gridTool("hair");
    Tool* necklace = gridTool("necklace");
    Tool* brush = gridTool("");
    // Both counts are running totals over all steps, not changes per step.
    struct Step {
        Tool* tapped;
        bool pageChange;
        Tool* current;
        int shown;
        int hidden;
    };
    // A tap on the brush hides the grid but leaves the necklace as current tool, so the next tap
    // on the necklace counts as the same tool again: it hides once more and clears the current
    // tool instead of opening. Hair then opens from a clean state.
    const std::vector<Step> steps = {
        {hair, false, hair, 1, 0},         // opens on the hair
        {necklace, false, necklace, 2, 0}, // switches without closing
        {brush, false, necklace, 2, 1},    // no category: closes, keeps the tool
        {necklace, false, nullptr, 2, 2},  // the same tool again: closes
        {hair, false, hair, 3, 2},         {nullptr, true, nullptr, 3, 3}, // a page change always closes
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        const Step& step = steps[i];
        if (step.pageChange) {
            layer->pageChange(3);
        } else {
            layer->toolClick(step.tapped);
        }
        EXPECT_EQ(layer->getCurrentGridTool(), step.current);
        EXPECT_EQ(layer->shown, step.shown);
        EXPECT_EQ(layer->hidden, step.hidden);
    }
    // Closing clears the tool but not the adapter's category, so "hair" is still its type while no
    // grid is open.
    EXPECT_EQ(layer->getGridAdapter()->getType(), "hair");
    // With no grid open an item changes nothing, not even the mark.
    const std::map<std::string, long> before = layer->getGridAdapter()->chosen;
    layer->itemClick(layer->getGridView(), 2);
    EXPECT_EQ(layer->getGridAdapter()->chosen, before);
    // Makes sure 2 was not the choice already; otherwise the last check would pass without the
    // second tap having done anything. The count guards against a category with no entry, for
    // which at() would throw.
    EXPECT_NE(before.count("hair") ? before.at("hair") : 0, 2);
    // With the hair tool current again, the same item tap is now stored as the choice.
    layer->toolClick(hair);
    layer->itemClick(layer->getGridView(), 2);
    EXPECT_EQ(layer->getGridAdapter()->chosen.at("hair"), 2);
}

TEST_F(MakeUpLayerTest, IconsAreCountedOnceAndAnUnknownCategoryHasNone) {
    ASSERT_NE(layerWith(true), nullptr);
    // This lookup only reads the map and loads nothing, so the category still counts as not loaded
    // afterwards.
    EXPECT_TRUE(layer->getIconDataInMap("earrings").empty());
    EXPECT_FALSE(layer->isIconLoaded("earrings"));
    engine::LogCapture log;
    const std::vector<engine::Node*> first = layer->getIconData("earrings");
    EXPECT_EQ(first.size(), 5u);
    const std::vector<engine::Node*> again = layer->getIconData("earrings");
    // The second call returns the same nodes, and the single count line in the log shows that they
    // were not loaded again.
    EXPECT_EQ(again, first);
    EXPECT_EQ(log.count("icon count = "), 1);
    EXPECT_EQ(layer->getIconPath("earrings"), "content/makeup/earrings/icon");
}

TEST_F(MakeUpLayerTest, ABakeAtAPowerOfTwoIsMipmappedAndAnotherSizeIsNotAndSaysSo) {
    ASSERT_NE(layerWith(true), nullptr);
    // The layer's default size is 256 x 256, so this bake gets mipmaps.
    engine::Sprite* pot = layer->saveMakeUpSprite(0.0f, 0.0f);
    ASSERT_NE(pot, nullptr);
    EXPECT_TRUE(pot->getTexture()->hasMipmaps());
    EXPECT_TRUE(pot->isFlippedY());
    // One side of 300 is enough to rule out mipmaps; the bake still succeeds, at the size asked
    // for.
    layer->setMakeUpSizeAndScale(engine::Size(300.0f, 256.0f), 0.185f);
    engine::LogCapture log;
    engine::Sprite* odd = layer->saveMakeUpSprite(0.0f, 0.0f);
    ASSERT_NE(odd, nullptr);
    EXPECT_FALSE(odd->getTexture()->hasMipmaps());
    EXPECT_TRUE(log.contains("Mipmap texture only works in POT textures"));
    EXPECT_EQ(odd->getContentSize(), engine::Size(300.0f, 256.0f));
}

TEST_F(MakeUpLayerTest, TheCanvasMapHoldsOneSpritePerListedBone) {
    ASSERT_NE(layerWith(true), nullptr);
    std::map<std::string, engine::RefPtr<engine::Sprite>> sprites;
    // An entry from before, to show that the map is refilled and not merely added to.
    sprites["old"] = engine::Sprite::create();
    layer->saveMakeUpInMap(sprites, false);
    // The two bones named in initSaveBoneNames.
    EXPECT_EQ(sprites.size(), 2u);
    EXPECT_FALSE(sprites.contains("old"));
    // Neither bone shows a canvas in this layer: both are empty sprites.
    EXPECT_EQ(sprites.at("blusher_1")->getTexture(), nullptr);
}

} // namespace
} // namespace scenetest
