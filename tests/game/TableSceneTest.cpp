/*
 * Plays the table decorating scene from launch to the finished picture and checks what the desk,
 * the item board and the star frame show. Choices go in through a tap or straight through
 * pageItemClick, then change the desk or cloth picture or add a decoration to the desk; the done
 * button turns the choices into stars on a frame. Pages and items count from 1 in getItem and
 * picture, but from 0 in pageItemClick, so item (5, 4) is clicked as 4, 3. Tests start from
 * readyScene, which closes the guide first.
 */
#include "CakeStage.h"

#include "Classes/components/BasePhoto.h"
#include "Classes/components/DecorationBoard.h"
#include "Classes/components/NailDecoSprite.h"
#include "Classes/components/PictureFrame.h"
#include "Classes/components/UILayer.h"
#include "Classes/scene/MapScene.h"
#include "Classes/scene/TableScene.h"
#include "engine/2d/Director.h"
#include "engine/base/WeakRef.h"
#include "engine/ui/Layout.h"

namespace scenetest {
namespace {

using engine::Node;
using engine::Vec2;
using engine::Widget;

class TableSceneTest : public CakeStage {
protected:
    // Gives null when the launch ends on some other layer, so callers assert the result before
    // using it.
    TableScene* readyScene() {
        launchInto(GameController::kTableScene);
        TableScene* scene = runningLayer<TableScene>();
        if (scene != nullptr) {
            closeGuide(scene);
        }
        return scene;
    }
    // Builds the path of an item's picture from numbers that start at 1: page 5, item 4 takes
    // entry 4 of the categories and the file 4.png.
    static std::string picture(int page, int item) {
        return std::string("content/table/") +
               TableScene::kTableCategories[static_cast<std::size_t>(page - 1)] + "/" + std::to_string(item) +
               ".png";
    }
    // Reads whether the item's marker child is visible. The item and its marker must exist, as
    // neither is checked for null.
    static bool marked(TableScene* scene, int page, int item) {
        return scene->getBoard()
            .getPageViewer()
            ->getItem(page, item)
            ->getChildByTag(DecorationBoard::kMarkerTag)
            ->isVisible();
    }
    // Finds the button by name, so its place in the right panel does not matter. A missing button
    // is recorded as a failure and gives null, and a caller that must stop then has to assert it.
    static Widget* doneButton(TableScene* scene) {
        for (const engine::RefPtr<Widget>& button : scene->getBar()->getRightPanel()) {
            if (button->getName() == TableScene::kDoneName) {
                return button.get();
            }
        }
        ADD_FAILURE() << "no done button";
        return nullptr;
    }
};

TEST_F(TableSceneTest, StartsWithTableAndClothOneMarkedButUncountedAndGlidesToPageOne) {
    TableScene* scene = readyScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(showsPicture(scene->getDesk(), picture(1, 1)));
    EXPECT_TRUE(showsPicture(scene->getAntependium(), picture(2, 1)));
    EXPECT_EQ(scene->getAntependium()->getParent(), scene->getDesk());
    EXPECT_TRUE(marked(scene, 1, 1));
    EXPECT_TRUE(marked(scene, 2, 1));
    EXPECT_FALSE(marked(scene, 3, 1));
    // The starting table and cloth carry markers but are not choices, so they add nothing to what
    // the player has picked.
    EXPECT_TRUE(scene->getBoard().getChosenItems().empty());
    EXPECT_EQ(scene->getBoard().getPageViewer()->getPageCount(), 6);
    EXPECT_EQ(scene->getBoard().getItemCount(), 24);
    EXPECT_EQ(scene->getBoard().getPageViewer()->getCurPageIndex(), 0);
    EXPECT_EQ(levels().back(), "dorel2.0_minigame_tabledecoration");
    // The desk stands on the design bottom.
    EXPECT_NEAR(scene->getDesk()->getBoundingBox().getMinY(), onScreen(Vec2(0, 0)).y, 0.5f);
}

TEST_F(TableSceneTest, AnotherTableKeepsTheClothAndTheDecorationsAndADropOffTheTableShrinksAway) {
    TableScene* scene = readyScene();
    ASSERT_NE(scene, nullptr);
    PageViewer* pager = scene->getBoard().getPageViewer();
    // A real tap on the first page's third table.
    tap(centreOf(pager->getItem(1, 3)));
    EXPECT_TRUE(showsPicture(scene->getDesk(), picture(1, 3)));
    EXPECT_TRUE(marked(scene, 1, 3));
    EXPECT_FALSE(marked(scene, 1, 1));
    // Later choices call the click handler directly, which needs no turning of pages.
    scene->pageItemClick(pager->getItem(2, 2), 1, 1);
    EXPECT_TRUE(showsPicture(scene->getAntependium(), picture(2, 2)));
    scene->pageItemClick(pager->getItem(5, 4), 4, 3);
    seconds(0.5);
    // A new decoration is added as the desk's last child. The cast gives null if something else is
    // on top.
    auto* teapot = dynamic_cast<NailDecoSprite*>(scene->getDesk()->getChildren().back());
    ASSERT_NE(teapot, nullptr);
    EXPECT_TRUE(showsPicture(teapot, picture(5, 4)));
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // The teapot's position is relative to the desk, so it is converted before being compared with
    // the middle of the visible area.
    EXPECT_TRUE(scene->getDesk()
                    ->convertToWorldSpace(teapot->getPosition())
                    .fuzzyEquals(Vec2(visible.width / 2, visible.height / 2), 0.5f));
    EXPECT_NE(scene->getUILayer()->getChildByName(TableScene::kZoomName), nullptr);

    scene->pageItemClick(pager->getItem(1, 2), 0, 1);
    EXPECT_TRUE(showsPicture(scene->getDesk(), picture(1, 2)));
    EXPECT_TRUE(showsPicture(scene->getAntependium(), picture(2, 2))) << "the cloth stays";
    EXPECT_EQ(teapot->getParent(), scene->getDesk()) << "the teapot stays";

    // Dragged far above the table and let go: it shrinks away.
    const Vec2 from = centreOf(teapot);
    tap(from); // takes the hint away
    touch(engine::TouchPhase::Began, from);
    touch(engine::TouchPhase::Moved, Vec2(from.x, 940));
    touch(engine::TouchPhase::Ended, Vec2(from.x, 940));
    // The weak reference is taken while the teapot still exists; after the wait the plain pointer
    // may dangle and must not be used.
    const engine::WeakRef<NailDecoSprite> dropped(teapot);
    seconds(0.3);
    EXPECT_EQ(dropped.get(), nullptr) << "shrunk and removed";
}

TEST_F(TableSceneTest, EveryItemOfAllSixPagesGivesFiveStarsAndTheFrameSavesWithoutAPermission) {
    TableScene* scene = readyScene();
    ASSERT_NE(scene, nullptr);
    PageViewer* pager = scene->getBoard().getPageViewer();
    // The page number runs from 1 for getPageItems and is lowered by one for the click, while i
    // already counts from 0.
    for (int page = 1; page <= 6; ++page) {
        const std::vector<Node*> items = pager->getPageItems(page);
        for (std::size_t i = 0; i < items.size(); ++i) {
            scene->pageItemClick(items[i], page - 1, static_cast<int>(i));
        }
    }
    EXPECT_EQ(scene->getBoard().stars(), 5);
    ASSERT_NE(doneButton(scene), nullptr);
    tap(centreOf(doneButton(scene)));
    Widget* frame = scene->getFrame();
    ASSERT_NE(frame, nullptr);
    // Each star flies in 0.65 s, one every 0.55 s.
    seconds(0.7);
    // The second star lands at 0.55 + 0.65 = 1.2 s, so one has landed by now. The fifth starts at
    // 2.2 s and lands at 2.85 s, just before the check at 3.0 s.
    EXPECT_EQ(landedStars(frame), 1);
    seconds(2.3);
    EXPECT_EQ(landedStars(frame), 5);

    // The frame swallows touches: done beneath it makes no second frame.
    tap(centreOf(doneButton(scene)));
    // Calling takePicture directly gets past the touch blocking, so this shows that the scene
    // itself also refuses a second frame.
    scene->takePicture();
    EXPECT_EQ(framesIn(scene), 1);

    // Clearing the callback first makes sure that one found after the save could only come from
    // this save.
    RuntimePermissionManager::getInstance()->resultCallback.reset();
    tap(centreOf(widgetIn(frame, "btn_save")));
    EXPECT_FALSE(static_cast<bool>(RuntimePermissionManager::getInstance()->resultCallback))
        << "no permission asked";
    EXPECT_EQ(alerts(), std::vector<std::string>{BasePhoto::kFailedText}) << "saved at once; no storage here";
    // The kept picture is released even though this save fails and raises the alert.
    EXPECT_EQ(scene->getPictureFrame().getKept(), nullptr) << "released once saved";

    tap(centreOf(widgetIn(frame, "btn_map")));
    EXPECT_NE(waitFor<MapScene>(), nullptr);
}

TEST_F(TableSceneTest, AMissingStarSlotIsSkipped) {
    TableScene* scene = readyScene();
    ASSERT_NE(scene, nullptr);
    engine::Layout* frame = engine::Layout::create();
    engine::Layout* slot = engine::Layout::create();
    // Slots are looked up by name. Three stars are asked for below, but slots 1 and 3 are absent.
    slot->setName("star_d_2");
    frame->addChild(slot);
    scene->addChild(frame);
    PictureFrame::flyStars(frame, 3, TableScene::kStarSeconds);
    // At the pace used above, a third star would land at 1.1 + 0.65 = 1.75 s, so two seconds would
    // be enough for all three.
    seconds(2.0);
    EXPECT_EQ(landedStars(frame), 1) << "only slot 2 exists";
}

} // namespace
} // namespace scenetest
