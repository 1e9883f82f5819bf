/*
 * Drives an item adapter on a three-cell grid and judges it both by its getters and by the pixels
 * of a drawn frame. The fixture creates the grid with a bordered adapter and records tap
 * positions; a test then hands over icons with setData under a category name before it chooses,
 * presses or draws. The grid, the choice and the tap count positions from 1, while the item-down
 * callback counts from 0. Choices live in the adapter's map by category, so they outlast the cells
 * that setData replaces.
 */
#include "Classes/components/ItemGridAdapter.h"

#include "Classes/components/GridView.h"
#include "WidgetStageFixture.h"
#include "engine/2d/Sprite.h"

using namespace engine;

namespace {

const Color4B kIcon(40, 200, 60, 255);
const Color4B kBorder(230, 30, 30, 255);

// A vertical grid 200 x 300 centred at (320, 480) (x 220..420, y 330..630) of 100 x 80 icons with
// gaps of 10, so cell i (from 1) has its centre at (270, 680 - 90 i). The border is 120 x 100:
// it shows 10 points right of its cell, at x 320..330.
class ItemGridAdapterTest : public WidgetStageFixture {
protected:
    void SetUp() override {
        WidgetStageFixture::SetUp();
        picture("ui/item_border.png", 120, 100, kBorder);
        picture("icons/icon.png", 100, 80, kIcon);
        grid = GridView::create(Size(200, 300));
        grid->setPosition(320, 480);
        grid->setVSpace(10);
        grid->setOnItemClick([this](GridView*, long position) { clicks.push_back(position); });
        scene()->addChild(grid);
        adapter = ItemGridAdapter::create(grid, "ui/item_border.png");
    }

    std::vector<Node*> icons(int count) {
        std::vector<Node*> result;
        for (int i = 0; i < count; ++i) {
            result.push_back(Sprite::create("icons/icon.png"));
        }
        return result;
    }

    // Position 1 gives 590, 2 gives 500 and 3 gives 410, so all three cells lie within the grid's
    // y 330..630 without scrolling.
    static float cellY(int position) { return 680.0f - 90.0f * static_cast<float>(position); }

    // The cells whose border the player sees, from 1.
    std::vector<int> shownBorders() {
        // One frame serves all samples. At x 325 only a border can show, and a border reaches 50
        // points up and down from its cell's centre while the next centre is 90 away, so a
        // neighbour's border cannot be counted. The loop is fixed at three cells, so exactly the
        // first three must be filled before this is called.
        auto frame = drawFrame();
        std::vector<int> shown;
        for (int p = 1; p <= 3; ++p) {
            if (near(at(*frame, 325, cellY(p)), kBorder)) {
                shown.push_back(p);
            }
            // The icon must stay visible in its centre even in the chosen cell, which fails if the
            // border is drawn above it.
            EXPECT_TRUE(near(at(*frame, 270, cellY(p)), kIcon)) << "icon " << p;
        }
        return shown;
    }

    GridView* grid = nullptr;
    ItemGridAdapter* adapter = nullptr;
    std::vector<long> clicks;
};

TEST_F(ItemGridAdapterTest, CellsHoldTheIconOverAHiddenBorder) {
    const auto given = icons(3);
    adapter->setData(given, "hair");
    ASSERT_EQ(adapter->getCount(), 3);
    for (long p = 1; p <= 3; ++p) {
        Node* cell = adapter->getItem(p);
        EXPECT_EQ(cell, grid->getItemNode(p));
        EXPECT_EQ(cell->getChildByTag(ItemGridAdapter::kIconTag), given[p - 1]);
        // Half of 100 x 80: the icon is centred in its cell, and the cell keeps the icon's size
        // although the border is larger.
        EXPECT_EQ(given[p - 1]->getPosition(), Vec2(50, 40));
        EXPECT_EQ(cell->getContentSize(), Size(100, 80));
        ASSERT_NE(cell->getChildByTag(ItemGridAdapter::kBorderTag), nullptr);
    }
    EXPECT_EQ(adapter->getItem(0), nullptr);
    EXPECT_EQ(adapter->getItem(4), nullptr);
    EXPECT_EQ(adapter->getType(), "hair");
    // A category with no stored choice answers 1, yet setData alone shows no border; that takes
    // setChoose or defaultChoose.
    EXPECT_EQ(adapter->getChooseIndex("hair"), 1);
    EXPECT_TRUE(shownBorders().empty());
}

TEST_F(ItemGridAdapterTest, ChosenBorderFollowsTheChoicePerCategory) {
    adapter->setData(icons(3), "hair");
    adapter->setChoose(1);
    EXPECT_EQ(shownBorders(), std::vector<int>{1});
    adapter->setChoose(3);
    EXPECT_EQ(shownBorders(), std::vector<int>{3});
    EXPECT_EQ(adapter->getChooseIndex("hair"), 3);

    // Another category starts at 1 and keeps the first one's choice.
    adapter->setData(icons(3), "necklace");
    EXPECT_EQ(adapter->getChooseIndex("necklace"), 1);
    EXPECT_EQ(adapter->getChooseIndex("hair"), 3);
    adapter->setChoose(2);
    EXPECT_EQ(shownBorders(), std::vector<int>{2});
    adapter->setData(icons(3), "hair");
    // New cells start with hidden borders even though 3 is still stored for "hair"; defaultChoose
    // then shows the stored choice.
    EXPECT_TRUE(shownBorders().empty());
    adapter->defaultChoose();
    EXPECT_EQ(shownBorders(), std::vector<int>{3});
    EXPECT_EQ(adapter->getChooseIndex("necklace"), 2);
    EXPECT_EQ(grid->getItemCount(), 3); // the old cells left the grid
}

TEST_F(ItemGridAdapterTest, ScenesMayPresetAChoiceThatSetDataKeeps) {
    // The entry is written before the category has any cells, so setData must not reset it to 1.
    adapter->chosen.insert({"earrings", 2});
    adapter->setData(icons(3), "earrings");
    EXPECT_EQ(adapter->getChooseIndex("earrings"), 2);
    adapter->defaultChoose();
    EXPECT_EQ(shownBorders(), std::vector<int>{2});
    EXPECT_EQ(adapter->getChooseIndex("unknown"), 1);
}

TEST_F(ItemGridAdapterTest, WithoutABorderNothingIsChosen) {
    // Creating this adapter makes it the grid's current one in place of the fixture's, so the test
    // works on `plain` alone.
    RefPtr<ItemGridAdapter> plain = ItemGridAdapter::create(grid, "");
    EXPECT_EQ(grid->getAdapter(), plain.get());
    plain->setData(icons(3), "hair");
    plain->setChoose(2);
    plain->defaultChoose();
    // The 1 is the answer for a missing entry: setChoose(2) stored nothing, as the empty map
    // confirms.
    EXPECT_EQ(plain->getChooseIndex("hair"), 1);
    EXPECT_TRUE(plain->chosen.empty());
    EXPECT_EQ(plain->getItem(2)->getChildByTag(ItemGridAdapter::kBorderTag), nullptr);
    EXPECT_TRUE(shownBorders().empty());
}

TEST_F(ItemGridAdapterTest, PressReportsTheIconFromZeroAndTheTapFromOne) {
    const auto given = icons(3);
    adapter->setData(given, "shoes");
    std::vector<std::pair<Node*, int>> downs;
    adapter->setItemDownDelegate(
        [&downs](Sprite* icon, int position) { downs.emplace_back(icon, position); });
    frames(1);
    down({270, cellY(2)});
    // The dimming is checked between down and up, because the release brings the icon back to 255.
    EXPECT_EQ(given[1]->getDisplayedOpacity(), Adapter::kPressedOpacity);
    up({270, cellY(2)});
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].first, given[1]);
    EXPECT_EQ(downs[0].second, 1);
    EXPECT_EQ(clicks, std::vector<long>{2});
    EXPECT_EQ(given[1]->getDisplayedOpacity(), 255);
    // A cell the adapter does not hold is reported as -1.
    downs.clear();
    // The stranger carries a child under the icon tag, so itemDown has an icon to report and only
    // the position is unknown.
    Sprite* stranger = Sprite::create();
    stranger->addChild(Sprite::create("icons/icon.png"), 0, ItemGridAdapter::kIconTag);
    adapter->itemDown(stranger);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].second, -1);
}

} // namespace
