/*
 * Plays through DressUpScene with simulated touches and stepped time. A test enters the room
 * through the stage, opens a category box, taps or drags an item in the grid, and then checks what
 * GameData recorded, which pictures the bones show, where the table stands and which sounds were
 * played. The model belongs to GameData and not to the room, so several tests also follow it in
 * and out of the scene. Waits are chosen around the scene's own delays, so changing a delay there
 * means changing the numbers here.
 */
#include "DressUpStage.h"

#include "Classes/GameSounds.h"
#include "Classes/components/UILayer.h"
#include "engine/2d/LayerColor.h"
#include "engine/base/LogCapture.h"
#include "engine/renderer/Image.h"

#include <cmath>

namespace scenetest {
namespace {

using engine::Rect;
using engine::Vec2;

class DressUpSceneTest : public DressUpStage {
protected:
    // Part numbers start at 1: part("top", 3, 2) is content/dress/top/3_2.png.
    static std::string part(const std::string& category, long item, int k) {
        return "content/dress/" + category + "/" + std::to_string(item) + "_" + std::to_string(k) + ".png";
    }
    // 0 when the table is fully raised, and negative when it is folded or waiting below the
    // screen.
    float tableY() const { return room->getTable()->getPosition().y; }
    // Pressed on a grid item and moved in a straight line, one frame a step, towards a point,
    // until the copy hides; the finger stays down.
    void pressAndMove(long item, Vec2 to, float step) {
        const Vec2 from = cellCentre(item);
        touch(engine::TouchPhase::Began, from);
        const Vec2 way = to - from;
        // Rounded up so that no move is longer than the step: 310 points at 20 a step give 16
        // moves of about 19.4. The last move lands exactly on the target.
        const int steps = static_cast<int>(std::ceil(way.length() / step));
        // Stops as soon as the copy hides, so a caller can tell that the item was applied by a
        // move and not by lifting the finger.
        for (int i = 1; i <= steps && room->getDragCopy()->isVisible(); ++i) {
            touch(engine::TouchPhase::Moved,
                  from + way * (static_cast<float>(i) / static_cast<float>(steps)));
        }
    }
    // Counts the sounds played after the mark that belong to the given list; other sounds in
    // between are ignored.
    std::size_t voicesSince(std::size_t mark, const std::vector<std::string>& voices) {
        std::size_t count = 0;
        for (const std::string& sound : soundsSince(mark)) {
            count += contains(voices, sound) ? 1 : 0;
        }
        return count;
    }
};

TEST_F(DressUpSceneTest, TheRoomStandsTheSharedGuestInItsContentLayerWithFiveInvisibleMarkers) {
    // With false the room is handed over while the guide is still open, which the checks on the
    // guide and the waiting table need.
    ASSERT_NE(enterRoom(false), nullptr);
    GameController* controller = GameController::getInstance();
    EXPECT_EQ(controller->getCurrentSceneType(), GameController::kDressUpScene);
    EXPECT_TRUE(controller->hasExitAnimateDelegate());
    ASSERT_NE(room->getBar(), nullptr);
    EXPECT_EQ(controller->getCurrentUILayer(), room->getBar());
    ASSERT_EQ(room->getBar()->getRightPanel().size(), 1u);
    EXPECT_EQ(room->getBar()->getRightPanel()[0]->getName(), "uiMap");

    EXPECT_EQ(room->getModel(), model());
    EXPECT_EQ(model()->getParent(), room->getContentLayer());
    EXPECT_EQ(model()->getPosition(), DressUpScene::kModelPosition);
    ASSERT_EQ(room->getMarkers().size(), 5u);
    for (const auto& marker : room->getMarkers()) {
        EXPECT_EQ(marker->getParent(), model());
        EXPECT_EQ(marker->getOpacity(), 0);
    }
    // Each category drops into its group's marker: lower-left corner in world points, scaled size.
    for (const DressUpScene::ResponseGroup& group : DressUpScene::kResponseGroups) {
        // A group's position is the centre of its marker and its scale is the size in points. A
        // marker of 200 by 100 at (0, 50) has its corner at (-100, 0), which is then taken from
        // model to world coordinates.
        const Vec2 corner = model()->convertToWorldSpace(group.position - group.scale * 0.5f);
        for (const std::string& category : group.categories) {
            const Rect rect = room->getResponseRect(category);
            EXPECT_NEAR(rect.origin.x, corner.x, 0.01f) << category;
            EXPECT_NEAR(rect.origin.y, corner.y, 0.01f) << category;
            EXPECT_EQ(rect.size, engine::Size(group.scale.x, group.scale.y)) << category;
        }
    }
    EXPECT_EQ(room->getCategoryBoxes().size(), GameData::kDressCategories.size());
    EXPECT_FALSE(room->getPopup()->isVisible());
    EXPECT_FALSE(room->getGridView()->isVisible());
    ASSERT_NE(room->getHandHint(), nullptr);
    EXPECT_FALSE(room->getHandHint()->isVisible());
    EXPECT_EQ(tableY(), -room->getTable()->getContentSize().height) << "the table waits below the screen";
    ASSERT_NE(room->getFrame().getGuide(), nullptr);
    EXPECT_EQ(room->getFrame().getGuide()->getLocalZOrder(), 65534);
    EXPECT_TRUE(contains(effectsPlayed(), DressUpScene::kGuideVoice));
    // Looks at the last music started, so whatever played before the room does not matter.
    EXPECT_EQ(audio()->callsOfKind(engine::RecordingAudioBackend::CallKind::PlayMusic).back().path,
              DressUpScene::kMusic);
    EXPECT_EQ(levels(), std::vector<std::string>{"dorel2.0_core_dressup"});

    // The guide closes by itself after 5 s; the table slides in and the bar's buttons come in.
    const std::size_t mark = soundMark();
    // Five seconds for the guide and one more for the table and buttons to finish moving.
    seconds(6.0);
    EXPECT_EQ(room->getFrame().getGuide(), nullptr);
    EXPECT_FALSE(room->getFrame().isFirstEntry());
    EXPECT_EQ(tableY(), 0.0f);
    EXPECT_TRUE(contains(soundsSince(mark), sounds::kNotificationBlip));
}

TEST_F(DressUpSceneTest, ABoxOpensItsGridAnotherSwitchesItAndTheSameOneClosesIt) {
    ASSERT_NE(enterRoom(), nullptr);
    engine::Sprite* popup = room->getPopup();
    const float width = popup->getContentSize().width;
    openCategory("top");
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(room->getGridView()->isVisible());
    // The popup rests one width left of the screen's right edge at 640 and starts its slide from
    // 640 itself.
    EXPECT_FLOAT_EQ(popup->getPosition().x, 640.0f - width) << "slid in by its width";
    EXPECT_EQ(room->getCategoryName(), "top");
    EXPECT_EQ(room->getGridAdapter()->getItems().size(), 4u);
    EXPECT_EQ(boxOf("top")->getBackgroundTexturePath(), DressUpScene::kSelectedBackground);
    EXPECT_TRUE(boxOf("top")->isSelected());

    // Opening another category must give the old box its own picture back and leave the popup
    // where it is, instead of sliding it out and in again.
    openCategory("bottom");
    EXPECT_FALSE(boxOf("top")->isSelected());
    EXPECT_EQ(boxOf("top")->getBackgroundTexturePath(), "studio/ui/studio_ui/dress/top_d.png");
    EXPECT_EQ(room->getGridAdapter()->getType(), "bottom");
    EXPECT_FLOAT_EQ(popup->getPosition().x, 640.0f - width);

    // The second press on the open category closes it.
    openCategory("bottom");
    EXPECT_FALSE(boxOf("bottom")->isSelected());
    EXPECT_EQ(boxOf("bottom")->getBackgroundTexturePath(), "studio/ui/studio_ui/dress/bottom_d.png");
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(room->getGridView()->isVisible());
    EXPECT_FLOAT_EQ(popup->getPosition().x, 640.0f) << "back where the next opening starts";
}

TEST_F(DressUpSceneTest, EachCategorysItemReachesItsBonesAndGameData) {
    // One choice and its expected effect: shownParts[k] must show part k + 1 of the item, and the
    // bones in hidden must show nothing.
    struct Case {
        std::string category;
        long item;
        std::vector<std::string> shownParts; // bone -> picture, by part number
        std::vector<std::string> hidden;
    };
    // The cases run one after another in the same room, so their order matters: the dress comes
    // after the top and bottom and therefore has something to take off.
    const std::vector<Case> cases = {
        {"top", 3, {"top_1", "top_2"}, {"dress_1", "dress_2"}},
        {"bottom", 2, {"bottom_1", "bottom_2"}, {"dress_1", "dress_2"}},
        {"dress", 4, {"dress_1", "dress_2"}, {"top_1", "top_2", "bottom_1", "bottom_2"}},
        {"bag", 2, {"bag_1", "bag_2"}, {}},
        {"shoes", 3, {"shoes_1", "shoes_2"}, {}},
        {"suits", 5, {"suits_1", "suits_2", "suits_3"}, {}},
        {"glove", 4, {"glove_1", "glove_2", "glove_3"}, {}},
    };
    ASSERT_NE(enterRoom(), nullptr);
    for (const Case& c : cases) {
        openCategory(c.category);
        tapItem(c.item);
        // Long enough for the dress, which is put on 0.55 s after the tap.
        seconds(1.0);
        EXPECT_EQ(data()->getDressTypeIndex(c.category), c.item) << c.category;
        EXPECT_EQ(room->getGridAdapter()->getChooseIndex(c.category), c.item) << c.category;
        for (std::size_t k = 0; k < c.shownParts.size(); ++k) {
            const std::string& bone = c.shownParts[k];
            EXPECT_TRUE(shows(bone, part(c.category, c.item, static_cast<int>(k) + 1))) << bone;
            // GameData hid bags, suits and gloves with opacity 0: a chosen one must be seen.
            ASSERT_NE(shownSprite(bone), nullptr) << bone;
            EXPECT_EQ(shownSprite(bone)->getDisplayedOpacity(), 255) << bone;
        }
        for (const std::string& bone : c.hidden) {
            EXPECT_FALSE(isShown(bone)) << c.category << " leaves " << bone << " on";
        }
    }

    // Hair is a movement; headwear, necklace and earrings are make-up pictures drawn at 0.3172.
    openCategory("hair");
    tapItem(2);
    // The same choice is kept twice, as the movement name "2" and as the item number 2, and the
    // two must agree.
    EXPECT_EQ(data()->getHairName(), "2");
    EXPECT_EQ(data()->getDressTypeIndex("hair"), 2);
    EXPECT_EQ(model()->getAnimation()->getCurrentMovementID(), "2");
    // Sizes are whole points after scaling, so they depend on the pack's pictures and change if
    // those are generated in other sizes.
    const std::vector<std::tuple<std::string, long, engine::Size>> accessories = {
        {"headwear", 3, {179.0f, 50.0f}}, {"necklace", 2, {150.0f, 39.0f}}, {"earrings", 4, {27.0f, 44.0f}}};
    for (const auto& [category, item, size] : accessories) {
        openCategory(category);
        tapItem(item);
        seconds(0.5);
        EXPECT_EQ(data()->getDressTypeIndex(category), item) << category;
        engine::Sprite* skin = shownSprite(category + "_1");
        ASSERT_NE(skin, nullptr) << category;
        EXPECT_EQ(skin->getContentSize(), size) << category;
        EXPECT_TRUE(skin->isFlippedY()) << category;
        EXPECT_EQ(skin->getDisplayedOpacity(), 255) << category;
        EXPECT_EQ(skin->getPosition(), Vec2::ZERO) << category << " sits on its pin";
    }
}

TEST_F(DressUpSceneTest, ADraggedIconAppliesAsItEntersTheRectAndAnOutsideDropFliesBack) {
    ASSERT_NE(enterRoom(), nullptr);
    openCategory("bag");
    const Rect rect = room->getResponseRect("bag");
    // Taken before the drag, because this is the place the copy has to return to.
    const Vec2 start = cellCentre(3);

    // Dropped below the guest's bag: nothing changes, the copy flies back and hides.
    const Vec2 outside(100.0f, 150.0f);
    // Guards the test itself: if the drop area ever grew over this point, the drop would dress her
    // and the rest would make no sense.
    ASSERT_FALSE(rect.containsPoint(outside));
    pressAndMove(3, outside, 20.0f);
    ASSERT_TRUE(room->getDragCopy()->isVisible());
    EXPECT_EQ(room->getDragCopy()->getScale(), 1.5f);
    touch(engine::TouchPhase::Ended, outside);
    seconds(0.2);
    EXPECT_FALSE(room->getDragCopy()->isVisible());
    // The cell centre is in world points and the copy lives in the content layer, so the two are
    // compared in the layer's coordinates.
    EXPECT_EQ(room->getDragCopy()->getPosition(), room->getContentLayer()->convertToNodeSpace(start));
    EXPECT_EQ(data()->getDressTypeIndex("bag"), GameData::kNoItem);

    // Into the rect: applied while the finger is still down.
    pressAndMove(3, Vec2(rect.getMidX(), rect.getMidY()), 20.0f);
    // The helper has not lifted the finger yet, so the copy was hidden by a move inside the drop
    // area.
    EXPECT_FALSE(room->getDragCopy()->isVisible());
    EXPECT_EQ(data()->getDressTypeIndex("bag"), 3);
    EXPECT_TRUE(shows("bag_1", part("bag", 3, 1)));
    touch(engine::TouchPhase::Ended, Vec2(rect.getMidX(), rect.getMidY()));
}

TEST_F(DressUpSceneTest, AVerticalSwipeOnTheGridScrollsInsteadOfDragging) {
    ASSERT_NE(enterRoom(), nullptr);
    openCategory("top");
    // The moves go at most 2 points sideways for 14 upwards, which makes the touch a scroll. The
    // finger stays down, and the moves below continue the same touch.
    drag(cellCentre(2), {{2.0f, 14.0f}, {1.0f, 14.0f}, {0.0f, 14.0f}}, false);
    EXPECT_FALSE(room->getDragCopy()->isVisible());
    // Moving on over the guest no longer drags anything.
    const Rect rect = room->getResponseRect("top");
    touch(engine::TouchPhase::Moved, Vec2(rect.getMidX(), rect.getMidY()));
    touch(engine::TouchPhase::Ended, Vec2(rect.getMidX(), rect.getMidY()));
    // The touch ended over the drop area, so an item would have been recorded here had the drag
    // still been possible.
    EXPECT_EQ(data()->getDressTypeIndex("top"), GameData::kNoItem);
}

TEST_F(DressUpSceneTest, TheFirstItemOfSixCategoriesIsOnlyTappedAndTakesTheCategoryOff) {
    ASSERT_NE(enterRoom(), nullptr);
    for (const std::string category : {"earrings", "suits", "headwear", "glove", "necklace", "bag"}) {
        openCategory(category);
        // Item 2 goes on first, so that item 1 has something to take off.
        tapItem(2);
        seconds(0.2);
        ASSERT_TRUE(isShown(category + "_1")) << category;
        touch(engine::TouchPhase::Began, cellCentre(1));
        EXPECT_FALSE(room->getDragCopy()->isVisible()) << category << ": item 1 cannot be dragged";
        touch(engine::TouchPhase::Ended, cellCentre(1));
        // Taking the category off is recorded as item 1, not as kNoItem.
        EXPECT_EQ(data()->getDressTypeIndex(category), 1) << category;
        // Each part has to go, not just the first; the loop ends at the first part number without
        // a bone.
        for (int k = 1; model()->getBone(category + "_" + std::to_string(k)); ++k) {
            EXPECT_FALSE(isShown(category + "_" + std::to_string(k))) << category << " part " << k;
        }
    }
    // Item 1 of the others drags.
    openCategory("top");
    touch(engine::TouchPhase::Began, cellCentre(1));
    EXPECT_TRUE(room->getDragCopy()->isVisible());
    touch(engine::TouchPhase::Ended, cellCentre(1));
}

TEST_F(DressUpSceneTest, ATopReappliesTheBottomAndADressTakesBothOffAfterItsStep) {
    ASSERT_NE(enterRoom(), nullptr);
    openCategory("bottom");
    tapItem(3);
    openCategory("dress");
    tapItem(2);
    // Waits past the dress's 0.55 s. The dress takes the bottom off the model, but GameData still
    // holds item 3, which the top brings back below.
    seconds(0.7);
    EXPECT_FALSE(isShown("bottom_1"));

    openCategory("top");
    tapItem(1);
    // Checked without a wait: unlike the dress, a top is put on at once.
    EXPECT_FALSE(isShown("dress_1"));
    EXPECT_FALSE(isShown("dress_2"));
    EXPECT_TRUE(shows("top_1", part("top", 1, 1)));
    EXPECT_TRUE(shows("bottom_1", part("bottom", 3, 1))) << "the recorded bottom comes back";

    // The dress waits 0.55 s before it replaces the top and bottom.
    openCategory("dress");
    tapItem(4);
    // The two waits lie on either side of the delay: at 0.5 s the old clothes are still on, at 0.6
    // s the dress has replaced them.
    seconds(0.5);
    EXPECT_TRUE(isShown("top_1"));
    EXPECT_FALSE(isShown("dress_1"));
    seconds(0.1);
    EXPECT_FALSE(isShown("top_1"));
    EXPECT_FALSE(isShown("bottom_2"));
    EXPECT_TRUE(shows("dress_1", part("dress", 4, 1)));

    // Another choice within the 0.55 s: the last one is what she wears.
    tapItem(3);
    seconds(0.2);
    openCategory("top");
    tapItem(2);
    // Long enough for a dress step that was still pending to have run and put the dress back on.
    seconds(1.0);
    EXPECT_TRUE(shows("top_1", part("top", 2, 1)));
    EXPECT_FALSE(isShown("dress_1")) << "the dropped dress step never ran";
}

TEST_F(DressUpSceneTest, TheUpButtonFoldsTheTableAndShoesLowerItOnlyWhenRaised) {
    ASSERT_NE(enterRoom(), nullptr);
    // Folded, just kFoldedTableHeight of the table stays above the bottom edge. A table 300 high
    // with 80 left showing would stand at y -220.
    const float folded = DressUpScene::kFoldedTableHeight - room->getTable()->getContentSize().height;
    engine::CheckBox* up = room->getUpButton();
    ASSERT_NE(up, nullptr);

    // Pressing the button again while the table moves would start from a position in between, so
    // it stays disabled until the move has ended.
    tap(centreOf(up));
    EXPECT_FALSE(up->isEnabled()) << "no second fold while the table moves";
    seconds(0.3);
    EXPECT_TRUE(up->isSelected());
    EXPECT_TRUE(up->isEnabled());
    EXPECT_FLOAT_EQ(tableY(), folded);
    EXPECT_TRUE(contains(effectsPlayed(), DressUpScene::kSelectSound));
    tap(centreOf(up));
    seconds(0.3);
    EXPECT_FALSE(up->isSelected());
    EXPECT_FLOAT_EQ(tableY(), 0.0f);

    // The button is not tapped here; opening shoes folds the table and has to select the button
    // too, or the next tap would fold it again.
    openCategory("shoes");
    EXPECT_TRUE(up->isSelected());
    EXPECT_FLOAT_EQ(tableY(), folded) << "the shoes show below the table";
    // Shoes opened again while the table is down (its boxes are out of reach, so from code): the
    // table stays where "btn_up" says it is.
    room->changeGridView("shoes");
    // Enough time for a second lowering to show itself, had opening shoes moved a table that is
    // already down.
    seconds(0.3);
    EXPECT_FLOAT_EQ(tableY(), folded);
    EXPECT_TRUE(up->isSelected());
    tap(centreOf(up));
    seconds(0.3);
    EXPECT_FLOAT_EQ(tableY(), 0.0f);
}

TEST_F(DressUpSceneTest, TheHandHintRunsForTheFirstGridOfTheRunUntilAnItemIsPressed) {
    ASSERT_NE(enterRoom(), nullptr);
    openCategory("top"); // 1 s after the grid was asked for
    engine::Sprite* hand = room->getHandHint();
    ASSERT_NE(hand, nullptr);
    EXPECT_FALSE(hand->isVisible());
    // 1 s from opening the grid and 1.05 s here pass the hint's first start at 2 s.
    seconds(1.05);
    EXPECT_TRUE(hand->isVisible()) << "2 s after the first grid";
    // The hint has finished its run by now and is left hidden at the target position.
    seconds(1.6);
    EXPECT_FALSE(hand->isVisible());
    EXPECT_NEAR(hand->getPosition().x, room->getTargetPosition().x, 0.5f);
    EXPECT_NEAR(hand->getPosition().y, room->getTargetPosition().y, 0.5f);
    // 2.05 + 1.6 + 3.5 = 7.15 s since the grid was asked for, just past the second start at 2 + 5
    // = 7 s.
    seconds(3.5);
    EXPECT_TRUE(hand->isVisible()) << "every 5 s";

    touch(engine::TouchPhase::Began, cellCentre(2));
    // Lifted away from the grid: pressing an item is enough to end the hint, whether or not the
    // item is chosen.
    touch(engine::TouchPhase::Ended, Vec2(20.0f, 500.0f));
    EXPECT_EQ(room->getHandHint(), nullptr) << "removed for good";
    // Longer than the 5 s period, so a repeat that was still scheduled would come due after the
    // hint has been removed.
    seconds(6.0);

    // A later room of the same run has no hint.
    ASSERT_NE(enterRoom(), nullptr);
    openCategory("top");
    seconds(6.0);
    // The node is created in each room, but it is run just for the first grid opened, so here it
    // exists and stays hidden.
    ASSERT_NE(room->getHandHint(), nullptr);
    EXPECT_FALSE(room->getHandHint()->isVisible());
}

TEST_F(DressUpSceneTest, NextLeadsToTheFirstBoothAndTheBackKeyToTheMap) {
    struct Case {
        bool next;
        std::string arrival;
    };
    // The loop enters a new room for each way out, since leaving ends the room of the previous
    // case.
    for (const Case& c : {Case{true, "photo"}, Case{false, "map"}}) {
        ASSERT_NE(enterRoom(), nullptr);
        openCategory("top");
        const std::size_t mark = soundMark();
        if (c.next) {
            tap(centreOf(room->getNextButton()));
            EXPECT_TRUE(contains(soundsSince(mark), sounds::kButtonCommon));
        } else {
            backKey();
        }
        // The change is under way from the moment of the press, before the grid and table have
        // moved out.
        EXPECT_TRUE(GameController::getInstance()->isChangingScene());
        EXPECT_TRUE(contains(soundsSince(mark), sounds::kNotificationBlip));
        seconds(0.4);
        EXPECT_FALSE(room->getGridView()->isVisible()) << "the grid slides out";
        EXPECT_FLOAT_EQ(tableY(), -room->getTable()->getContentSize().height) << "the table slides down";
        // The arrival is awaited instead of timed, because the length of the change is not what is
        // tested; 15 s is just the limit.
        EXPECT_TRUE(framesUntil([&] { return runningName() == c.arrival; }, 15.0)) << c.arrival;
        seconds(1.0);
    }
}

TEST_F(DressUpSceneTest, TwoItemsWithinFourSecondsSayOneLine) {
    ASSERT_NE(enterRoom(), nullptr);
    openCategory("top");
    // Lets 4 s pass first, so that a line spoken earlier cannot hold back the one for the first
    // item.
    seconds(4.0);
    const std::size_t mark = soundMark();
    tapItem(1);
    tapItem(2);
    // The third item comes about 3.5 s after the first and is still inside the 4 s, so the count
    // stays at one.
    seconds(3.5);
    tapItem(3);
    EXPECT_EQ(voicesSince(mark, DressUpScene::kItemVoices), 1u);
    // 3.5 + 0.6 = 4.1 s after the first line, so the fourth item may speak again.
    seconds(0.6);
    tapItem(4);
    EXPECT_EQ(voicesSince(mark, DressUpScene::kItemVoices), 2u);
    // Four items were tapped, and each must have its own magic sound although two of them said
    // nothing.
    const std::vector<std::string> sounds = soundsSince(mark);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), DressUpScene::kMagicSound), 4)
        << "item sounds are not gated";
}

TEST_F(DressUpSceneTest, AnItemChangeReplaysTheHairMovementOnlyOnceItHasEnded) {
    // Entered without waiting, so that the hair movement started with the room is still running.
    ASSERT_NE(enterRoom(false), nullptr);
    EXPECT_FALSE(room->isHairMovementDone());
    EXPECT_EQ(model()->getAnimation()->getCurrentMovementID(), data()->getHairName());
    seconds(7.0);
    EXPECT_TRUE(room->isHairMovementDone());
    openCategory("shoes");
    // The movement has ended, so this choice starts it again and the done flag goes back to false.
    tapItem(1);
    EXPECT_FALSE(room->isHairMovementDone());
    EXPECT_TRUE(model()->getAnimation()->isPlaying());
    seconds(0.5);
    const float playedTo = model()->getAnimation()->getCurrentFrame();
    tapItem(2);
    // A restart would bring the frame back towards 0, below the one noted before the tap.
    EXPECT_GE(model()->getAnimation()->getCurrentFrame(), playedTo) << "no restart while it plays";
}

TEST_F(DressUpSceneTest, AnItemChosenHereIsDrawnOnTheGuestHereAndInTheBooth) {
    ASSERT_NE(enterRoom(), nullptr);
    openCategory("top");
    tapItem(2);
    engine::Image picture;
    ASSERT_TRUE(picture.initWithImageFile(part("top", 2, 1)));
    // Row 85% from the top is the same spot as 15% from the bottom, which spotOnTop uses in node
    // coordinates.
    const engine::Color4B colour = picture.getPixel(picture.getWidth() / 2, picture.getHeight() * 85 / 100);
    const auto drawnAt = [&](const Vec2& world) {
        // The window here is half the size of the world and its rows count from the top: world
        // (320, 480) is pixel (160, 240).
        return pixel(static_cast<int>(world.x / 2.0f), static_cast<int>((960.0f - world.y) / 2.0f));
    };
    const auto spotOnTop = [&] {
        // Worked out on each call, because the model stands somewhere else once it is in the
        // booth.
        engine::Sprite* top = shownSprite("top_1");
        const engine::Size size = top->getContentSize();
        return top->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.15f));
    };
    frames(1);
    engine::Color4B drawn = drawnAt(spotOnTop());
    EXPECT_NEAR(drawn.r, colour.r, 3);
    EXPECT_NEAR(drawn.g, colour.g, 3);
    EXPECT_NEAR(drawn.b, colour.b, 3);

    // A booth standing in for the first photo scene takes the same model.
    engine::Scene* booth = makeScene("booth");
    director->replaceScene(booth);
    frames(1);
    // The model is handed over after the booth is running, so the room has already given up its
    // markers.
    data()->showArmatureInNode(booth->getChildren().front());
    model()->setPosition(320.0f, 450.0f);
    frames(2);
    EXPECT_TRUE(model()->getChildren().empty()) << "the markers stayed behind";
    drawn = drawnAt(spotOnTop());
    EXPECT_NEAR(drawn.r, colour.r, 3);
    EXPECT_NEAR(drawn.g, colour.g, 3);
    EXPECT_NEAR(drawn.b, colour.b, 3);
}

TEST_F(DressUpSceneTest, TheSharedModelLeavesTheRoomWithoutMarkersOrCallbacks) {
    // Whatever holds the model before the room is built lets go of it.
    engine::RefPtr<engine::Node> elsewhere(engine::Node::create());
    // Gives the model a parent in advance, since a node that still has one cannot simply be added
    // to the room.
    elsewhere->addChild(model());
    ASSERT_NE(enterRoom(false), nullptr);
    EXPECT_TRUE(elsewhere->getChildren().empty());
    EXPECT_EQ(model()->getParent(), room->getContentLayer());

    director->replaceScene(makeScene("other"));
    // The room is replaced on a later frame, so the markers are checked after it has gone.
    frames(2);
    EXPECT_TRUE(model()->getChildren().empty()) << "markers";
    // Movements of the surviving model call into no destroyed room.
    model()->getAnimation()->play("1");
    elsewhere->addChild(model());
    // The model has to be in the running scene for its movement to advance.
    director->getRunningScene()->addChild(elsewhere.get());
    seconds(1.5);
    // The end of a movement is when a callback left behind by the room would be called, so the
    // movement must be played right through.
    EXPECT_TRUE(model()->getAnimation()->isComplete());
}

TEST_F(DressUpSceneTest, WithoutASharedModelTheRoomLogsAndStillRuns) {
    // Clearing takes the shared model away before the room looks for it.
    data()->clearAllData();
    engine::LogCapture log;
    ASSERT_NE(enterRoom(), nullptr);
    EXPECT_TRUE(log.contains("no dressed model"));
    EXPECT_EQ(room->getModel(), nullptr);
    EXPECT_TRUE(room->getMarkers().empty());
    openCategory("top");
    tapItem(2);
    seconds(1.0);
    // The choice is recorded even though there is nobody to put it on.
    EXPECT_EQ(data()->getDressTypeIndex("top"), 2);
    EXPECT_TRUE(log.contains("没有初始化dress界面的模特..."));
}

} // namespace
} // namespace scenetest
