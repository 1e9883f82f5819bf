/*
 * Drives the running make-up room through simulated touches, page turns and key presses, then
 * checks what the player sees and what GameData keeps. A test first enters the room through the
 * stage's enterRoom, which sets the room pointer the helpers read, so a helper called earlier
 * would dereference null. From there a page is brought up, a tool on it tapped or dragged, and
 * simulated time run until glides and grids settle. Results are read from the two armatures, the
 * tools' logic objects and the counts of built scenes. A second fixture repeats part of this on a
 * table with rows left out.
 */
#include "MakeUpStage.h"

#include "Classes/GameSounds.h"
#include "Classes/codebase_mine/component/runtimetool/tool_effect/PaintLogics.h"
#include "Classes/components/UILayer.h"
#include "Classes/scene/DressUpScene.h"
#include "engine/armature/DisplayPlacement.h"
#include "engine/base/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace scenetest {
namespace {

using engine::Vec2;
using engine::testing_support::colorNear;

// Reads the room's state for the tests below. The helpers go through the inherited room pointer
// and hold nothing themselves, so their results follow the room as it is at the moment of the
// call.
class MakeUpSceneTest : public MakeUpStage {
protected:
    // The grid category's cell of item n shows its selection border.
    bool bordered(long n) const {
        // Items count from 1. A missing cell or border gives false just like a hidden border, so a
        // false result alone does not prove that the item exists.
        engine::Node* cell = room->getGridAdapter()->getItem(n);
        engine::Node* border = cell ? cell->getChildByTag(ItemGridAdapter::kBorderTag) : nullptr;
        return border != nullptr && border->isVisible();
    }
    // Null when the remover's logic is of another type. erased() and the pending checks
    // dereference the result directly, so they rely on the remover carrying a Logic_11.
    Logic_11* eraser() const { return dynamic_cast<Logic_11*>(room->getRemover()->getLogic()); }
    // The canvas the bone shows, or null.
    ScribbleArmatureNode* canvasOf(const std::string& bone) const {
        return dynamic_cast<ScribbleArmatureNode*>(display(model(), bone));
    }
    // The remover's canvases as plain pointers, good for comparing identity while the room lives.
    // They come in the remover's own order, so a caller comparing lists has to sort both sides.
    std::vector<ScribbleArmatureNode*> erased() const {
        std::vector<ScribbleArmatureNode*> canvases;
        for (const auto& canvas : eraser()->getCanvases()) {
            canvases.push_back(canvas.get());
        }
        return canvases;
    }
};

TEST_F(MakeUpSceneTest, TheRoomIsBuiltWithTheGuestsFaceTheBarOnItsLastPageAndTheRemover) {
    // The guide is left standing here, because the bar rests on its last page until the guide is
    // tapped away, and that first state is what the checks below read.
    ASSERT_NE(enterRoom(false), nullptr);
    GameController* controller = GameController::getInstance();
    EXPECT_EQ(controller->getCurrentSceneType(), GameController::kMakeUpScene);
    EXPECT_EQ(controller->getCurrentUILayer(), room->getFrame().getBar());
    ASSERT_NE(model(), nullptr);
    EXPECT_EQ(model()->getPosition(), Vec2(330.0f, 340.0f));
    // The picture is h_model1 because the stage's SetUp chose guest 0. The comparison is between
    // texture pointers from the cache, so an equal-looking picture loaded from another path would
    // not pass.
    EXPECT_TRUE(shows(model(), "h_model1", "studio/animation/bath/model/replace/h_model1.png"));
    // Her recorded hair, when she has one, over her own.
    const long hair = GameData::getInstance()->getDressTypeIndex("hair");
    EXPECT_TRUE(shows(model(), "hair_1",
                      hair == GameData::kNoItem
                          ? std::string("studio/animation/make/model/replace/hair_1.png")
                          : "content/makeup/hair/" + std::to_string(hair) + ".png"));
    EXPECT_TRUE(shows(model(), "h_eye_1", "studio/animation/make/model/replace/contact_lens_1.png"));
    for (const char* bone : {"headwear_1", "earrings_1", "necklace_1", "h_close_eye1", "rouge_1"}) {
        EXPECT_FALSE(visible(model(), bone)) << bone;
    }
    // Every painted bone carries its canvas from the start, empty.
    for (const char* bone :
         {"brow1_1", "eyeliner_1", "eye_shadow_1", "eye_shadow_2", "eyelash_1", "blusher_1", "lip_gross_1"}) {
        EXPECT_NE(canvasOf(bone), nullptr) << bone;
    }
    // Pages count from 1, so the last page's index equals the page count.
    EXPECT_EQ(bar()->getCurPageIndex(), MakeUpScene::kPageCount);
    ASSERT_NE(room->getRemover(), nullptr);
    EXPECT_EQ(room->getRemover()->getPosition(), Vec2(15.0f, 180.0f));
    EXPECT_EQ(room->getSaveBoneNames(), (std::vector<std::string>{"blusher_1", "lip_gross_1"}));
    EXPECT_EQ(room->getMakeUpSize(), engine::Size(512.0f, 512.0f));
    EXPECT_FALSE(room->getPopup()->isVisible());

    // The same wait, tap and glide that enterRoom performs by default, done by hand now that the
    // first state has been checked. Afterwards the bar stands on page 1.
    seconds(2.1);
    tap(Vec2(320.0f, 480.0f));
    seconds(1.5);
    EXPECT_EQ(bar()->getCurPageIndex(), 1);
    ASSERT_TRUE(framesUntil([this] { return !levels().empty(); }, 2.0));
    EXPECT_EQ(levels().back(), "dorel2.0_core_makeup");
}

TEST_F(MakeUpSceneTest, TheRemoverTakesTheBonesOfEachPageAndForgetsThoseOfTheLastOne) {
    ASSERT_NE(enterRoom(), nullptr);
    // The order matters: entry leaves the bar on page 1, so the walk starts at 2 and each step is
    // a real page change. Pages 5 and 6 share a bone, as do 7 and 8, and the pages without bones
    // come after ones that had some, so a canvas kept from before would show.
    const std::vector<std::pair<int, std::vector<std::string>>> pages = {
        {2, {"brow1_1", "eyeliner_1"}},
        {3, {"eye_shadow_1", "eye_shadow_2"}},
        {4, {"eyelash_1"}},
        {5, {"blusher_1"}},
        {6, {"blusher_1"}},
        {7, {"lip_gross_1"}},
        {8, {"lip_gross_1"}},
        {9, {}},
        {10, {}},
        {1, {}},
    };
    for (const auto& [page, bones] : pages) {
        SCOPED_TRACE(page);
        swipeTo(page);
        std::vector<ScribbleArmatureNode*> expected;
        for (const std::string& bone : bones) {
            expected.push_back(canvasOf(bone));
        }
        std::vector<ScribbleArmatureNode*> adopted = erased();
        // Both lists are sorted by address, which makes this a comparison of sets. A bone without
        // a canvas puts a null into the expected list and fails the check.
        std::sort(adopted.begin(), adopted.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(adopted, expected);
        EXPECT_TRUE(eraser()->getPendingBones().empty());
    }
    // A page the bar does not have leaves the remover without bones.
    room->pageChange(11);
    EXPECT_TRUE(erased().empty());
    EXPECT_EQ(room->getRemover()->getToolBean()->boneName, "");
}

TEST_F(MakeUpSceneTest, PendingBonesOfAnEarlierPageAreNeverAdoptedLater) {
    ASSERT_NE(enterRoom(), nullptr);
    swipeTo(3);
    // The eye shadow's canvas goes away (the bone shows its picture again), so its names stay pending.
    room->changeBoneSkin("eye_shadow_1", "studio/animation/make/model/replace/eye_shadow_1.png");
    // Leaving page 3 and coming back has the remover take that page's bones afresh. eye_shadow_2
    // still has its canvas, so just eye_shadow_1 is left pending.
    swipeTo(4);
    swipeTo(3);
    EXPECT_EQ(eraser()->getPendingBones(), (std::vector<std::string>{"eye_shadow_1"}));
    swipeTo(2);
    EXPECT_TRUE(eraser()->getPendingBones().empty());
    // The two are brow1_1 and eyeliner_1 of page 2, so nothing of page 3 was carried along.
    EXPECT_EQ(erased().size(), 2u);
}

// One choice in a grid: the tool's page and position, and the item, each counted from 1. The
// category is the picture folder and the GameData key, and with "_1" added it names the make-up
// model's bone. The dressed model's lens bone is the exception and is spelled out in the test.
struct GridCase {
    int page;
    int index;
    const char* category;
    long item;
};

TEST_F(MakeUpSceneTest, AGridChoiceReachesTheModelTheDressedModelAndGameData) {
    ASSERT_NE(enterRoom(), nullptr);
    for (const GridCase& c :
         {GridCase{9, 1, "hair", 3}, GridCase{9, 2, "headwear", 2}, GridCase{10, 1, "earrings", 4},
          GridCase{10, 2, "necklace", 5}, GridCase{1, 1, "h_eye", 2}}) {
        SCOPED_TRACE(c.category);
        swipeTo(c.page);
        tapTool(c.page, c.index);
        seconds(1.0);
        // An item click without an open grid tool does nothing, so going on after a failed opening
        // would only produce misleading failures.
        ASSERT_EQ(room->getCurrentGridTool(), tool(c.page, c.index));
        EXPECT_TRUE(room->getPopup()->isVisible());
        EXPECT_EQ(room->getGridAdapter()->getType(), c.category);
        // Marked after the grid has opened, so the sound found below belongs to the item's tap and
        // not to the tool's.
        const std::size_t mark = soundMark();
        tapItem(c.item);
        EXPECT_TRUE(contains(soundsSince(mark), MakeUpScene::kItemSound));
        EXPECT_TRUE(bordered(c.item));
        const std::string category = c.category;
        const std::string picture = "content/makeup/" + category + "/" + std::to_string(c.item) + ".png";
        GameData* data = GameData::getInstance();
        if (category == "hair") {
            EXPECT_EQ(data->getHairName(), std::to_string(c.item));
            EXPECT_EQ(data->getDressTypeIndex("hair"), c.item);
            EXPECT_TRUE(shows(model(), "hair_1", picture));
        } else if (category == "h_eye") {
            EXPECT_TRUE(shows(model(), "h_eye_1", picture));
            auto* lens = dynamic_cast<engine::Sprite*>(display(dressed(), "dress_contact_lens_1"));
            ASSERT_NE(lens, nullptr);
            const engine::Size size =
                engine::TextureCache::getInstance()->addImage(picture)->getContentSize();
            // The dressed model wears pictures at 0.3172 of their size. A picture 512 wide would
            // give 162.4, floored to 162, and one unit of difference is accepted.
            EXPECT_NEAR(lens->getContentSize().width, std::floor(size.width * 0.3172f), 1.0f);
        } else {
            EXPECT_EQ(data->getDressTypeIndex(category), c.item);
            // Hidden at the start, the make-up model's accessory shows when chosen.
            EXPECT_TRUE(shows(model(), category + "_1", picture));
            // Needed beside the picture check, which compares textures and would also pass for a
            // sprite faded to opacity 0.
            EXPECT_TRUE(visible(model(), category + "_1"));
            auto* skin = dynamic_cast<engine::Sprite*>(display(dressed(), category + "_1"));
            ASSERT_NE(skin, nullptr);
            const engine::Size size =
                engine::TextureCache::getInstance()->addImage(picture)->getContentSize();
            EXPECT_NEAR(skin->getContentSize().width, std::floor(size.width * 0.3172f), 1.0f);
            EXPECT_TRUE(skin->isFlippedY());

            // Item 1 is none: off the dressed model and off the face.
            tapItem(1);
            // The choice of none is recorded as item 1 itself; the record is not cleared.
            EXPECT_EQ(data->getDressTypeIndex(category), 1);
            EXPECT_FALSE(visible(dressed(), category + "_1"));
            EXPECT_FALSE(visible(model(), category + "_1"));
        }
        // Tapping the tool again closes the grid.
        tapTool(c.page, c.index);
        seconds(0.5);
        EXPECT_EQ(room->getCurrentGridTool(), nullptr);
        EXPECT_FALSE(room->getPopup()->isVisible());
    }
}

TEST_F(MakeUpSceneTest, ARecordedChoiceIsWornAndBorderedAndNoChoiceBordersNothing) {
    // Recorded before the room is entered, since the room dresses the model from GameData while it
    // is built. SetUp has already cleared older choices.
    GameData::getInstance()->setDressTypeIndex("headwear", 3);
    ASSERT_NE(enterRoom(), nullptr);
    EXPECT_TRUE(shows(model(), "headwear_1", "content/makeup/headwear/3.png"));
    EXPECT_TRUE(visible(model(), "headwear_1"));
    swipeTo(9);
    tapTool(9, 2);
    seconds(1.0);
    EXPECT_TRUE(bordered(3));
    // Another grid tool switches the contents without closing the grid.
    swipeTo(10);
    tapTool(10, 2);
    seconds(1.0);
    EXPECT_EQ(room->getGridAdapter()->getType(), "necklace");
    // at() throws for a category without an entry, so the adapter must hold kNoItem for the
    // necklace explicitly.
    EXPECT_EQ(room->getGridAdapter()->chosen.at("necklace"), GameData::kNoItem);
    for (long n = 1; n <= 5; ++n) {
        EXPECT_FALSE(bordered(n)) << n;
    }
}

TEST_F(MakeUpSceneTest, AGridItemSetsTheNextStrokesPictureOfAPaintTool) {
    ASSERT_NE(enterRoom(), nullptr);
    swipeTo(3);
    tapTool(3, 1);
    seconds(1.0);
    tapItem(4);
    auto* logic = dynamic_cast<Logic_10*>(tool(3, 1)->getLogic());
    ASSERT_NE(logic, nullptr);
    // The item's number becomes both the logic's index and the file name of its target picture:
    // item 4 gives index 4 and 4.png.
    EXPECT_EQ(logic->getIndex(), 4);
    EXPECT_EQ(logic->getTargetPath(), "makeup/eye_shadow/4.png");
    EXPECT_TRUE(bordered(4));
    // A page change closes the grid; an item tapped afterwards does nothing.
    swipeTo(2);
    EXPECT_EQ(room->getCurrentGridTool(), nullptr);
    // Called directly because the closed grid offers nothing to tap. With no current grid tool the
    // click is dropped, and the index stays 4 instead of becoming 2.
    room->itemClick(room->getGridView(), 2);
    EXPECT_EQ(logic->getIndex(), 4);
}

TEST_F(MakeUpSceneTest, ALashStyleGivesTheFourBrushesItsPicturesAndNumber) {
    ASSERT_NE(enterRoom(), nullptr);
    swipeTo(4);
    const std::size_t mark = soundMark();
    tapTool(4, 3);
    // Styles count from 0 while tool positions count from 1, so the tool at position 3 gives style
    // 2. The brushes' logic below carries the number from 1 again, 3.
    EXPECT_EQ(room->getLashStyle(), 2);
    EXPECT_TRUE(contains(soundsSince(mark), MakeUpScene::kLashSound));
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    // The brushes sit at positions 5 to 8. They share one select picture, named after the style's
    // number 3, but each has its own use picture: 9, 10, 11 and 12 for this style.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Tool* brush = tool(4, 5 + i);
        EXPECT_EQ(brush->getSelectSprite()->getTexture(),
                  cache->addImage("makeup/eye_lashes/eye_lashes3_d.png"));
        EXPECT_EQ(brush->getUseSprite()->getTexture(),
                  cache->addImage("makeup/eye_lashes/eye_lashes" + std::to_string(9 + i) + ".png"));
        auto* logic = dynamic_cast<Logic_MakeUp*>(brush->getLogic());
        ASSERT_NE(logic, nullptr);
        EXPECT_EQ(logic->getIndex(), 3);
    }
    // Lets the gate opened by the first tap run out, so that the next tap sounds and starts a new
    // 4 s window. The mark is taken after that tap, which leaves only the silent one to be
    // searched. The style still changes to 0 without the sound.
    seconds(4.1);
    // The click sound went through the voice gate: another style within 4 s is silent.
    tapTool(4, 3);
    const std::size_t later = soundMark();
    tapTool(4, 1);
    EXPECT_EQ(room->getLashStyle(), 0);
    EXPECT_FALSE(contains(soundsSince(later), MakeUpScene::kLashSound));
}

TEST_F(MakeUpSceneTest, ALipColourPickedOnItsPageSetsThatColourNumber) {
    ASSERT_NE(enterRoom(), nullptr);
    for (int page : {7, 8}) {
        SCOPED_TRACE(page);
        swipeTo(page);
        tapTool(page, 6);
        auto* logic = dynamic_cast<Logic_10*>(tool(page, 6)->getLogic());
        ASSERT_NE(logic, nullptr);
        EXPECT_EQ(logic->getIndex(), 6);
        // The neighbour keeps its starting number 1, which shows that a pick changes the tapped
        // lipstick alone.
        EXPECT_EQ(dynamic_cast<Logic_10*>(tool(page, 5)->getLogic())->getIndex(), 1);
    }
}

TEST_F(MakeUpSceneTest, PageTenZoomsOutAndOtherPagesZoomBackWithExactValues) {
    ASSERT_NE(enterRoom(), nullptr);
    swipeTo(9);
    bar()->scrollToPage(10, true);
    seconds(0.5);
    EXPECT_FLOAT_EQ(model()->getScale(), 0.75f);
    bar()->scrollToPage(9, true);
    seconds(0.5);
    EXPECT_FLOAT_EQ(model()->getScale(), 1.0f);
    // Leaving page 10 while its zoom still runs starts no zoom back: the scale stays at 0.75.
    room->pageChange(10);
    frames(3);
    room->pageChange(9);
    seconds(0.5);
    EXPECT_FLOAT_EQ(model()->getScale(), 0.75f);
}

TEST_F(MakeUpSceneTest, TheFinishLeavesOnceForTheDressUpRoomAndTheBackKeyIsIgnoredMeanwhile) {
    ASSERT_NE(enterRoom(), nullptr);
    swipeTo(10);
    tapTool(10, 3);
    // The second tap arrives while the room is already finishing. A repeated bake would add
    // another display to each bone, so the count of 2 below, with the baked one at index 1, shows
    // that it was ignored.
    tapTool(10, 3);
    EXPECT_TRUE(room->isFinishing());
    for (const char* bone : {MakeUpScene::kEyeBone, MakeUpScene::kFaceBone}) {
        engine::Bone* baked = dressed()->getBone(bone);
        ASSERT_NE(baked, nullptr);
        EXPECT_EQ(baked->getDisplayManager()->getCurrentDisplayIndex(), 1) << bone;
        EXPECT_EQ(baked->getDisplayManager()->getDisplayCount(), 2) << "the second tap bakes nothing more";
    }
    backKey();
    ASSERT_TRUE(framesUntil([this] { return builds[GameController::kDressUpScene] > 0; }, 10.0));
    // Extra time after the first build, so that a second build or a late map from the back key
    // would still be counted by the two checks below.
    seconds(2.0);
    EXPECT_EQ(builds[GameController::kDressUpScene], 1);
    EXPECT_EQ(builds[GameController::kMapScene], 0);
}

TEST_F(MakeUpSceneTest, TheBackKeyLeadsToTheMap) {
    ASSERT_NE(enterRoom(), nullptr);
    backKey();
    ASSERT_TRUE(framesUntil([this] { return builds[GameController::kMapScene] > 0; }, 10.0));
    EXPECT_EQ(builds[GameController::kDressUpScene], 0);
}

TEST_F(MakeUpSceneTest, PaintedEyesAndFaceAreBakedWhereTheyArePaintedAndWornInTheDressUpRoom) {
    GameController::getInstance()->setSceneFactory(GameController::kDressUpScene, &DressUpScene::scene);
    ASSERT_NE(enterRoom(), nullptr);
    swipeTo(3);
    // Sweeps across the face near height 225, while the blusher below stays near 80. The strokes
    // lie far enough apart that each baked picture can be probed for the other's colour.
    stroke(tool(3, 1), {Vec2(-170, 225), Vec2(170, 225), Vec2(-170, 230), Vec2(170, 220)});
    swipeTo(5);
    stroke(tool(5, 1), {Vec2(-200, 80), Vec2(200, 80), Vec2(-200, 85), Vec2(200, 75)});
    const engine::Color4B shadow = packColour("content/makeup/eye_shadow/1.png");
    const engine::Color4B blush = packColour("content/makeup/blusher1/1.png");

    // Armature point (x, y) is baked at (256 + dx + x, 135 + y), rows read top-down.
    engine::RefPtr<engine::Image> eyes = drawn(room->saveEyeShadow(0.0f, 135.0f));
    ASSERT_TRUE(eyes);
    // With dx 0, the point (60, 225) lies at (316, 360) from the bottom, which is row 511 - 360 =
    // 151 from the top. The face picture is saved with dx 3, so its middle column is 259.
    EXPECT_TRUE(colorNear(eyes->getPixel(256 + 60, 511 - (135 + 225)), shadow, 12));
    EXPECT_EQ(eyes->getPixel(256, 511 - (135 + 80)).a, 0) << "the eye picture holds no blusher";
    engine::RefPtr<engine::Image> face = drawn(room->saveMakeUpSprite(3.0f, 135.0f));
    ASSERT_TRUE(face);
    EXPECT_TRUE(colorNear(face->getPixel(259 - 60, 511 - (135 + 80)), blush, 12));
    EXPECT_EQ(face->getPixel(259, 511 - (135 + 225)).a, 0) << "the face picture holds no eye shadow";

    swipeTo(10);
    tapTool(10, 3);
    ASSERT_TRUE(framesUntil([this] { return runningLayer<DressUpScene>() != nullptr; }, 10.0));
    seconds(2.1);
    tap(Vec2(320.0f, 480.0f));
    seconds(2.0);
    // The dressed model shows both pictures at 0.3172 on their bones; read them on screen.
    const auto onScreen = [this](const char* bone, float bakedX, float bakedY) {
        auto* skin = dynamic_cast<engine::Sprite*>(display(dressed(), bone));
        // EXPECT and an early return, because ASSERT can only be used in a function returning
        // void.
        EXPECT_NE(skin, nullptr) << bone;
        if (skin == nullptr) {
            return engine::Color4B{};
        }
        const Vec2 inArmature = engine::DisplayPlacement::nodeToArmatureTransform(skin).transformPoint(
            Vec2(bakedX, bakedY) * 0.3172f);
        const Vec2 world = dressed()->getNodeToWorldTransform().transformPoint(inArmature);
        return pixel(static_cast<int>(world.x * 0.5f), static_cast<int>(480.0f - world.y * 0.5f));
    };
    // The tolerance is wider than the 12 used above, as the colour is now read from the whole
    // drawn frame after the picture was scaled down.
    EXPECT_TRUE(colorNear(onScreen(MakeUpScene::kEyeBone, 256 + 60, 135 + 225), shadow, 30));
    EXPECT_TRUE(colorNear(onScreen(MakeUpScene::kFaceBone, 259 - 60, 135 + 80), blush, 30));
}

TEST_F(MakeUpSceneTest, ACancelledToolWithoutParticleStopsNoSound) {
    ASSERT_NE(enterRoom(), nullptr);
    room->cancelCurrentTool(tool(3, 1));
    // No mark is used, so a stop of all effects recorded while entering the room would fail this
    // too.
    EXPECT_TRUE(audio()->callsOfKind(engine::RecordingAudioBackend::CallKind::StopAllEffects).empty());
}

// The room on its table without the rows of the third to eighth lipsticks, the second to fourth
// lash brushes and the finish: (7, 3), (4, 6) and (10, 3) are positions it does not fill.
class SparseMakeUpTableTest : public MakeUpSceneTest {
protected:
    void SetUp() override {
        // The base comes first because it sets up the asset root and search paths. The trimmed
        // table has to be in place before a test calls enterRoom, which builds the room from it.
        MakeUpSceneTest::SetUp();
        // Folder names are page_position. The closing slash makes the match exact, so that "7_3/"
        // could not also drop a folder such as 7_30.
        const std::vector<std::string> dropped = {"7_3/", "7_4/", "7_5/", "7_6/", "7_7/",
                                                  "7_8/", "4_6/", "4_7/", "4_8/", "10_3/"};
        // True keeps the line: rfind with position 0 tests whether the line starts with the
        // folder's path. The list is a local captured by reference, so the filter must not be used
        // after SetUp returns.
        useTrimmedPackTable(MakeUpScene::kToolTable, [&dropped](const std::string& line) {
            return std::none_of(dropped.begin(), dropped.end(), [&line](const std::string& folder) {
                return line.rfind("content/makeup/" + folder, 0) == 0;
            });
        });
    }
};

TEST_F(SparseMakeUpTableTest, PositionsTheTableDoesNotFillAreSkippedNeverDereferenced) {
    ASSERT_NE(enterRoom(), nullptr);
    // Dropped rows leave gaps within pages and remove no page, so the page numbers used below
    // still hold.
    ASSERT_EQ(bar()->getPageCount(), MakeUpScene::kPageCount);
    for (auto [page, index] : {std::pair{7, 3}, std::pair{4, 6}, std::pair{10, 3}}) {
        EXPECT_EQ(tool(page, index), nullptr) << page << "," << index;
        // The position just before each gap is filled, which shows that the gap starts exactly
        // where the rows were dropped.
        EXPECT_NE(tool(page, index - 1), nullptr) << page << "," << index - 1;
    }

    swipeTo(7);
    tapTool(7, 2);
    auto* lipstick = dynamic_cast<Logic_10*>(tool(7, 2)->getLogic());
    ASSERT_NE(lipstick, nullptr);
    EXPECT_EQ(lipstick->getIndex(), 2);

    swipeTo(4);
    // Choosing a style reaches for the brushes at positions 5 to 8, of which 6 to 8 are empty
    // here.
    tapTool(4, 3);
    EXPECT_EQ(room->getLashStyle(), 2);
    // The one brush the table has takes the style; the empty places are passed over.
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    EXPECT_EQ(tool(4, 5)->getSelectSprite()->getTexture(),
              cache->addImage("makeup/eye_lashes/eye_lashes3_d.png"));
    EXPECT_EQ(tool(4, 5)->getUseSprite()->getTexture(), cache->addImage("makeup/eye_lashes/eye_lashes9.png"));

    // Without the finish, page 10's tools only open their grids and the room stays.
    swipeTo(10);
    tapTool(10, 1);
    EXPECT_EQ(room->getCurrentGridTool(), tool(10, 1));
    // Tapping a different grid tool makes it the current one at once, without first closing the
    // open grid.
    tapTool(10, 2);
    EXPECT_EQ(room->getCurrentGridTool(), tool(10, 2));
    seconds(1.0);
    EXPECT_FALSE(room->isFinishing());
    EXPECT_EQ(builds[GameController::kDressUpScene], 0);
    backKey();
    ASSERT_TRUE(framesUntil([this] { return builds[GameController::kMapScene] > 0; }, 10.0));
    EXPECT_EQ(builds[GameController::kDressUpScene], 0);
}

} // namespace
} // namespace scenetest
