/*
 * Plays the cake scene from the blank cake to the framed picture and checks what the player would
 * see, hear and save. A test enters the scene, opens the chooser, picks one of four kinds and
 * decorates it through the pager's click handler; done then closes the cake and puts a frame with
 * picture and stars on the scene. The steps depend on each other: the chooser must have opened
 * before a kind is tapped, and the glide to the first page must end before pages are read. Time
 * moves only when a test advances frames or seconds, so the waits are part of the checks.
 */
#include "CakeStage.h"

#include "Classes/GameSounds.h"
#include "Classes/components/BasePhoto.h"
#include "tests/engine/RenderingFixture.h"

#include "Classes/components/DecorationBoard.h"
#include "Classes/components/NailDecoSprite.h"
#include "Classes/components/PictureFrame.h"
#include "Classes/modules/BaseCake.h"
#include "Classes/modules/MilkshakeCake.h"
#include "Classes/scene/CakeScene.h"
#include "Classes/scene/TableScene.h"
#include "engine/2d/Director.h"
#include "engine/2d/LayerColor.h"
#include "engine/base/LogCapture.h"
#include "engine/renderer/Image.h"
#include "engine/ui/Button.h"

#include <cmath>

namespace scenetest {
namespace {

using engine::Node;
using engine::Vec2;
using engine::Widget;

class CakeSceneTest : public CakeStage {
protected:
    CakeScene* readyScene() {
        launchInto(GameController::kCakeScene);
        // Null when another layer is running; callers assert on it before going on.
        CakeScene* scene = runningLayer<CakeScene>();
        if (scene != nullptr) {
            closeGuide(scene);
        }
        return scene;
    }
    // The cake layer the scene shows, if any.
    static BaseCake* cakeOf(CakeScene* scene) {
        // Looks only at direct children of the UI layer and returns the first cake found. Null
        // therefore means that no cake is open, which the tests use to prove that previous and
        // done closed it.
        for (Node* child : scene->getUILayer()->getChildren()) {
            if (auto* cake = dynamic_cast<BaseCake*>(child)) {
                return cake;
            }
        }
        return nullptr;
    }
    // Opens the chooser and picks the kind.
    BaseCake* pick(CakeScene* scene, int kind) {
        tap(centreOf(scene->getBlankCake()));
        seconds(0.6);
        engine::LayerColor* chooser = scene->getChooseLayer();
        if (chooser == nullptr) {
            ADD_FAILURE() << "no chooser";
            return nullptr;
        }
        // The chooser's pictures are named by kind number, so kind 2 is the child called "2".
        tap(centreOf(chooser->getChildByName(std::to_string(kind))));
        seconds(1.5); // the pager's glide to page 1
        return cakeOf(scene);
    }
    // A cake of the kind, done at once (the swipe onto the last page is tested on its own): its frame.
    Widget* finishedFrame(CakeScene* scene, int kind) {
        BaseCake* cake = pick(scene, kind);
        if (cake == nullptr) {
            ADD_FAILURE() << "no cake";
            return nullptr;
        }
        // The button stays hidden until a swipe reaches the last page, so it is shown by hand here
        // to make it tappable.
        cake->getDoneButton()->setVisible(true);
        tap(centreOf(cake->getDoneButton()));
        seconds(1.5);
        return frameIn(scene);
    }
    // Every item tapped once, through the pager's own handler.
    static void tapItems(BaseCake* cake, int count) {
        int tapped = 0;
        // Pages count from 1 in the pager but from 0 in the click handler, hence page - 1. The
        // count runs on across pages: with four items a page, 5 taps cover page 1 and the first
        // item of page 2.
        for (int page = 1; page <= cake->getPageCount() && tapped < count; ++page) {
            const std::vector<Node*> items = cake->getPageViewer()->getPageItems(page);
            for (std::size_t i = 0; i < items.size() && tapped < count; ++i, ++tapped) {
                cake->pageItemClick(items[i], page - 1, static_cast<int>(i));
            }
        }
    }
};

// What one kind should show. bones holds one entry per page; an empty entry marks a page whose
// items become free decorations instead of changing a bone's picture. publicPages lists, from 1,
// the pages whose pictures come from the shared folder. rise is how far above the screen's centre
// a decoration lands, in the armature's units.
struct KindCase {
    int kind;
    const char* name;
    const char* folder;
    std::vector<std::string> bones;
    std::vector<int> publicPages;
    float rise;
};

TEST_F(CakeSceneTest, EachKindHasItsPagesBonesSharedFoldersAndDecorationLanding) {
    const std::vector<KindCase> kinds = {
        {0, "MiniCake", "content/cake/cake", {"plate", "cake", "cream", "", "candy", ""}, {4, 6}, 80.0f},
        {1, "CupCake", "content/cake/cup-cake", {"cup", "cake", "cream", "", "candy", ""}, {4, 6}, 80.0f},
        {2,
         "LollipopsCake",
         "content/cake/lollipop",
         {"cup", "cake", "syrup", "", "candy", "decoration"},
         {4},
         80.0f},
        {3,
         "MilkshakeCake",
         "content/cake/milk-shake",
         {"cup", "milk", "cream", "", "candy", "decoration_1", ""},
         {4},
         200.0f},
    };
    CakeScene* scene = readyScene();
    ASSERT_NE(scene, nullptr);
    for (const KindCase& kind : kinds) {
        SCOPED_TRACE(kind.name);
        BaseCake* cake = pick(scene, kind.kind);
        ASSERT_NE(cake, nullptr);
        EXPECT_EQ(cake->getCakeName(), kind.name);
        EXPECT_EQ(cake->getCakePath(), kind.folder);
        EXPECT_EQ(cake->getPageViewer()->getPageCount(), static_cast<int>(kind.bones.size()));
        // Four items on every page: 24 for the kinds with six pages, 28 for the milkshake with
        // seven.
        EXPECT_EQ(cake->getBoard().getItemCount(), 4 * static_cast<int>(kind.bones.size()));
        EXPECT_EQ(cake->getPageViewer()->getCurPageIndex(), 0) << "glided to page 1";
        const Vec2 centre(engine::Director::getInstance()->getVisibleSize().width / 2,
                          engine::Director::getInstance()->getVisibleSize().height / 2);
        for (int page = 1; page <= static_cast<int>(kind.bones.size()); ++page) {
            SCOPED_TRACE(page);
            const bool shared =
                std::find(kind.publicPages.begin(), kind.publicPages.end(), page) != kind.publicPages.end();
            EXPECT_EQ(cake->isPublicRes(page), shared);
            const std::string picture =
                (shared ? std::string("content/cake/public") : std::string(kind.folder)) + "/" +
                std::to_string(page) + "/2.png";
            const std::string& bone = kind.bones[static_cast<std::size_t>(page - 1)];
            EXPECT_EQ(cake->getBoneName(page), bone);
            // Taken before the click, so that a decoration page can prove that exactly one child
            // was added and that the last child is the new one.
            const std::size_t before = cake->getArmature()->getChildrenCount();
            // Chooses the second item: getItem counts from 1 and the handler's item index from 0,
            // so item 2 is passed with index 1 and its picture is 2.png.
            cake->pageItemClick(cake->getPageViewer()->getItem(page, 2), page - 1, 1);
            if (!bone.empty()) {
                // The milkshake's page 2 is left out here because the milk's picture depends on
                // the cup as well as on the milk.
                if (!(kind.kind == 3 && page == 2)) {
                    EXPECT_TRUE(shows(cake->getArmature(), bone, picture)) << bone << " shows " << picture;
                }
            } else {
                ASSERT_EQ(cake->getArmature()->getChildrenCount(), before + 1);
                auto* decoration = dynamic_cast<NailDecoSprite*>(cake->getArmature()->getChildren().back());
                ASSERT_NE(decoration, nullptr);
                EXPECT_TRUE(showsPicture(decoration, picture));
                // The decoration needs time to travel; read right after the click, its position
                // would not yet be the landing point.
                seconds(0.5);
                // The centre is converted into the armature's space first and the rise added
                // after, so the rise scales with the armature. A landing at the milkshake's 200 is
                // higher than at the 80 of the other kinds.
                const Vec2 landing = cake->getArmature()->convertToNodeSpace(centre) + Vec2(0.0f, kind.rise);
                EXPECT_NEAR(decoration->getPositionX(), landing.x, 0.5f);
                EXPECT_NEAR(decoration->getPositionY(), landing.y, 0.5f);
                EXPECT_NE(cake->getUILayer()->getChildByName(BaseCake::kZoomName), nullptr)
                    << "the cake layer's hint";
            }
        }
        // The marker follows the chosen item on its page.
        Node* second = cake->getPageViewer()->getItem(1, 2);
        EXPECT_TRUE(second->getChildByTag(DecorationBoard::kMarkerTag)->isVisible());
        EXPECT_FALSE(
            cake->getPageViewer()->getItem(1, 1)->getChildByTag(DecorationBoard::kMarkerTag)->isVisible());
        // Closing the cake here also brings the scene back to its blank cake, which the next
        // kind's pick has to tap.
        tap(centreOf(cake->getPreviousButton()));
        frames(1);
        EXPECT_EQ(cakeOf(scene), nullptr) << "previous closes the cake without a picture";
        EXPECT_EQ(frameIn(scene), nullptr);
    }
}

// The milk picture's path is 2/cup/milk.png, so a change of either choice must redraw it. Cup 3
// with no milk chosen gives 2/3/1, cup 2 with milk 4 gives 2/2/4, and a later change to cup 4
// keeps the milk and gives 2/4/4.
TEST_F(CakeSceneTest, TheMilkShowsThePictureOfTheChosenCupAndMilkTogether) {
    CakeScene* scene = readyScene();
    ASSERT_NE(scene, nullptr);
    auto* cake = dynamic_cast<MilkshakeCake*>(pick(scene, 3));
    ASSERT_NE(cake, nullptr);
    PageViewer* pager = cake->getPageViewer();
    cake->pageItemClick(pager->getItem(1, 3), 0, 2);
    EXPECT_TRUE(shows(cake->getArmature(), "milk", "content/cake/milk-shake/2/3/1.png"))
        << "milk 1 before any milk";
    cake->pageItemClick(pager->getItem(1, 2), 0, 1);
    cake->pageItemClick(pager->getItem(2, 4), 1, 3);
    EXPECT_TRUE(shows(cake->getArmature(), "milk", "content/cake/milk-shake/2/2/4.png"));
    cake->pageItemClick(pager->getItem(1, 4), 0, 3);
    EXPECT_TRUE(shows(cake->getArmature(), "milk", "content/cake/milk-shake/2/4/4.png"));
    EXPECT_TRUE(shows(cake->getArmature(), "cup", "content/cake/milk-shake/1/4.png"));
    EXPECT_EQ(cake->getCupIndex(), 4);
    EXPECT_EQ(cake->getMilkIndex(), 4);
}

TEST_F(CakeSceneTest, StarsFollowTheShareOfDistinctItemsTried) {
    struct Case {
        float percent;
        int stars;
    };
    // A boundary value still belongs to the lower count: 10 gives one star and 10.5 two, 70 gives
    // four and 70.5 five. NaN, which compares false with every number, must end at one star.
    for (const Case& c : std::vector<Case>{{0.0f, 1},
                                           {10.0f, 1},
                                           {10.5f, 2},
                                           {17.0f, 2},
                                           {17.5f, 3},
                                           {50.0f, 3},
                                           {50.5f, 4},
                                           {70.0f, 4},
                                           {70.5f, 5},
                                           {100.0f, 5},
                                           {NAN, 1}}) {
        EXPECT_EQ(DecorationBoard::starsFor(c.percent), c.stars) << c.percent;
    }
    CakeScene* scene = readyScene();
    ASSERT_NE(scene, nullptr);
    // Items of bone and decoration pages count alike; a repeated tap counts once. 24 items in all.
    struct Taps {
        int distinct;
        int stars;
    };
    // The shares behind the rows: 1 of 24 is 4.2%, 5 is 20.8%, 16 is 66.7% and 17 is 70.8%, so the
    // last two sit on either side of the 70% step.
    for (const Taps& taps : std::vector<Taps>{{0, 1}, {1, 1}, {5, 3}, {16, 4}, {17, 5}, {24, 5}}) {
        SCOPED_TRACE(taps.distinct);
        BaseCake* cake = pick(scene, 0);
        ASSERT_NE(cake, nullptr);
        EXPECT_TRUE(cake->getBoard().getChosenItems().empty()) << "a new cake starts fresh";
        tapItems(cake, taps.distinct);
        // The second round taps the same items again; the size of the chosen set must not grow.
        tapItems(cake, taps.distinct);
        EXPECT_EQ(static_cast<int>(cake->getBoard().getChosenItems().size()), taps.distinct);
        // Zero is not a count that a row expects, so a callback that never runs fails the check
        // below.
        int stars = 0;
        // Takes the place of the cake's finish handler to read the star count directly. It
        // captures a local by reference, so it must run before this pass of the loop ends, as it
        // does on the tap below.
        cake->finishCallback = [&stars](engine::Sprite*, int given) { stars = given; };
        cake->getDoneButton()->setVisible(true);
        tap(centreOf(cake->getDoneButton()));
        EXPECT_EQ(stars, taps.stars);
        EXPECT_EQ(cakeOf(scene), nullptr) << "done closes the cake";
        seconds(4.1);
    }
}

TEST_F(CakeSceneTest, DoneAppearsOnlyWhenASwipeReachesTheLastPage) {
    CakeScene* scene = readyScene();
    ASSERT_NE(scene, nullptr);
    BaseCake* cake = pick(scene, 1);
    ASSERT_NE(cake, nullptr);
    EXPECT_FALSE(cake->getDoneButton()->isVisible()) << "the glide from the last page shows nothing";
    // Kind 1 has six pages. The pager stands on page 1, so these four swipes reach pages 2 to 5,
    // and the one after the loop reaches page 6.
    for (int page = 2; page <= cake->getPageCount() - 1; ++page) {
        swipe(cake->getPageViewer(), true);
        EXPECT_FALSE(cake->getDoneButton()->isVisible()) << page;
    }
    swipe(cake->getPageViewer(), true);
    EXPECT_EQ(cake->getPageViewer()->getCurPageIndex(), cake->getPageCount() - 1);
    EXPECT_TRUE(cake->getDoneButton()->isVisible());
    swipe(cake->getPageViewer(), false);
    EXPECT_TRUE(cake->getDoneButton()->isVisible()) << "never hidden again";
}

TEST_F(CakeSceneTest, ThePictureIsTheCakeAt386By578InTheFrameWithItsStarsLandingInTurn) {
    CakeScene* scene = readyScene();
    ASSERT_NE(scene, nullptr);
    BaseCake* cake = pick(scene, 0);
    ASSERT_NE(cake, nullptr);
    tapItems(cake, 5); // 5 of 24: three stars
    // Taken before the tap, so that only sounds played from the tap onward are looked at.
    std::size_t mark = soundMark();
    cake->getDoneButton()->setVisible(true);
    tap(centreOf(cake->getDoneButton()));
    EXPECT_TRUE(contains(soundsSince(mark), DecorationBoard::kCameraSound));
    EXPECT_TRUE(contains(soundsSince(mark), CakeScene::kFinishedVoice));
    Widget* frame = frameIn(scene);
    ASSERT_NE(frame, nullptr);
    Widget* photo = widgetIn(frame, "photo");
    ASSERT_NE(photo, nullptr);
    engine::Sprite* picture = nullptr;
    for (Node* child : photo->getChildren()) {
        // Keeps the first sprite among the photo's children and passes over children of other
        // types.
        picture = picture ? picture : dynamic_cast<engine::Sprite*>(child);
    }
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getContentSize(), engine::Size(386, 578));
    EXPECT_TRUE(picture->isFlippedY());
    EXPECT_EQ(picture->getLocalZOrder(), PictureFrame::kPictureZOrder);

    // Star k (from 0) leaves k x 0.55 s after the frame and lands 0.85 s later.
    seconds(0.9);
    EXPECT_EQ(landedStars(frame), 1);
    // Three stars land at 0.85, 1.40 and 1.95 s. The checks fall at 0.9, 1.45 and 3.45 s, so the
    // first two each come 0.05 s after a landing, and the last comes long enough after the third
    // to show that no fourth star follows.
    seconds(0.55);
    EXPECT_EQ(landedStars(frame), 2);
    seconds(2.0);
    EXPECT_EQ(landedStars(frame), 3);
    EXPECT_TRUE(widgetIn(frame, "star_d_4")->getChildren().empty());

    // The kept picture: photo_bg alone, with the cake's picture in it and no buttons.
    tap(centreOf(widgetIn(frame, "btn_save")));
    engine::RenderTexture* kept = scene->getPictureFrame().getKept();
    ASSERT_NE(kept, nullptr);
    engine::RefPtr<engine::Image> image = kept->newImage();
    Widget* photoBg = widgetIn(frame, "photo_bg");
    // The pixel checks below use fixed offsets, which hold only if the image has one pixel per
    // unit of photo_bg; a different width stops the test here.
    ASSERT_EQ(image->getWidth(), static_cast<int>(photoBg->getContentSize().width));
    EXPECT_TRUE(widgetIn(frame, "btn_save")->isVisible()) << "the buttons are back";
    const engine::Color4B frameColour(0xff, 0xf2, 0xcc, 255);
    const int height = image->getHeight();
    EXPECT_TRUE(engine::testing_support::colorNear(image->getPixel(90, height - 40), frameColour, 8))
        << "no save button in the picture";
    // A point 20 further in than (37, 70) on both axes, with y turned over by subtracting it from
    // the height. White there would mean an empty photo.
    const engine::Color4B inPhoto = image->getPixel(37 + 20, height - (70 + 20));
    EXPECT_FALSE(engine::testing_support::colorNear(inPhoto, engine::Color4B(255, 255, 255, 255), 8))
        << "the cake's picture covers the photo";
}

TEST_F(CakeSceneTest, SaveAsksWithCode3AndAGrantSavesTheKeptPictureOnce) {
    CakeScene* scene = readyScene();
    ASSERT_NE(scene, nullptr);
    // Saving with nothing kept does nothing.
    scene->saveImage();
    frames(1);
    EXPECT_TRUE(alerts().empty());

    Widget* frame = finishedFrame(scene, 2);
    ASSERT_NE(frame, nullptr);
    // Emptied first, so that finding a callback after the tap proves that this tap installed it.
    RuntimePermissionManager::getInstance()->resultCallback.reset();
    tap(centreOf(widgetIn(frame, "btn_save")));
    ASSERT_TRUE(static_cast<bool>(RuntimePermissionManager::getInstance()->resultCallback));
    ASSERT_NE(scene->getPictureFrame().getKept(), nullptr);

    engine::LogCapture log;
    // A grant for request 2 and a refusal of request 3 each meet only half of the condition.
    // Neither may save, and the kept picture has to survive both for the grant that follows.
    RuntimePermissionManager::getInstance()->resultCallback(2, true);
    RuntimePermissionManager::getInstance()->resultCallback(3, false);
    frames(2);
    EXPECT_TRUE(log.contains("-------->anroid runtime permisson was not  granted,requestcode = 3"));
    EXPECT_TRUE(alerts().empty()) << "refused, or another request's answer: nothing saved";
    EXPECT_NE(frameIn(scene), nullptr) << "the frame stays";

    // Two grants in a row: one save, then nothing is left to save.
    RuntimePermissionManager::getInstance()->resultCallback(3, true);
    RuntimePermissionManager::getInstance()->resultCallback(3, true);
    EXPECT_TRUE(log.contains("-------->anroid runtime permisson was granted,requestcode = 3"));
    frames(2);
    // A single alert for two grants: the first used up the kept picture. The picture is released
    // even though the save itself failed.
    EXPECT_EQ(alerts(), std::vector<std::string>{BasePhoto::kFailedText}) << "this Java side has no storage";
    EXPECT_EQ(scene->getPictureFrame().getKept(), nullptr) << "released once saved";

    // A second save keeps a new picture in place of none.
    tap(centreOf(widgetIn(frame, "btn_save")));
    EXPECT_NE(scene->getPictureFrame().getKept(), nullptr);

    // An answer after the scene has gone reaches nothing.
    director->reset();
    EXPECT_FALSE(RuntimePermissionManager::getInstance()->resultCallback(3, true));
}

TEST_F(CakeSceneTest, TheChooserClosesOnTheDimAndAnotherCakeOrNextLeadOn) {
    CakeScene* scene = readyScene();
    ASSERT_NE(scene, nullptr);
    // The whole list of sounds is compared, not just searched, so one tap must play these two in
    // this order and nothing else.
    std::size_t mark = soundMark();
    tap(centreOf(scene->getBlankCake()));
    EXPECT_EQ(soundsSince(mark), (std::vector<std::string>{sounds::kButtonPlay, sounds::kDown}));
    ASSERT_NE(scene->getChooseLayer(), nullptr);
    // The dim layer fades in, so its opacity is read only after the fade has had time to end.
    seconds(0.6);
    EXPECT_EQ(scene->getChooseLayer()->getOpacity(), CakeScene::kDimOpacity);
    EXPECT_EQ(scene->getChooseLayer()->getChildrenCount(), 4u);
    // A tap outside the four pictures (over the blank cake) closes it; the blank cake pulses again.
    tap(onScreen(Vec2(330, 500)));
    EXPECT_EQ(scene->getChooseLayer(), nullptr);
    EXPECT_EQ(cakeOf(scene), nullptr);
    seconds(1.0);
    EXPECT_NE(scene->getBlankCake()->getScale(), 1.0f) << "pulsing";

    Widget* frame = finishedFrame(scene, 0);
    ASSERT_NE(frame, nullptr);
    tap(centreOf(widgetIn(frame, "btn_cake")));
    frames(1);
    EXPECT_EQ(frameIn(scene), nullptr);
    ASSERT_NE(scene->getChooseLayer(), nullptr) << "another cake";

    // The chooser opened by btn_cake has to be closed first, because finishedFrame starts by
    // tapping the blank cake to open a chooser of its own.
    tap(onScreen(Vec2(330, 500)));
    frame = finishedFrame(scene, 3);
    ASSERT_NE(frame, nullptr);
    tap(centreOf(widgetIn(frame, "btn_next")));
    // The scene change takes some frames, so the table is waited for and not read at once.
    EXPECT_NE(waitFor<TableScene>(), nullptr) << "next goes to the table";
}

TEST_F(CakeSceneTest, ADecorationHeldWhenItsCakeGoesLetsGoOfTheHold) {
    CakeScene* scene = readyScene();
    ASSERT_NE(scene, nullptr);
    BaseCake* cake = pick(scene, 0);
    ASSERT_NE(cake, nullptr);
    // Page 4 of kind 0 has no bone, so this click adds a free decoration that can be touched and
    // held.
    cake->pageItemClick(cake->getPageViewer()->getItem(4, 1), 3, 0);
    seconds(0.5);
    auto* decoration = dynamic_cast<NailDecoSprite*>(cake->getArmature()->getChildren().back());
    ASSERT_NE(decoration, nullptr);
    ASSERT_NE(cake->getUILayer()->getChildByName(BaseCake::kZoomName), nullptr);
    tap(centreOf(decoration));
    EXPECT_EQ(cake->getUILayer()->getChildByName(BaseCake::kZoomName), nullptr)
        << "a touch on the hint takes it away";
    // Only the start of a touch is sent, so the decoration is still held when its cake is removed.
    touch(engine::TouchPhase::Began, centreOf(decoration));
    EXPECT_TRUE(NailDecoSprite::isHasDecoSelect);
    cake->removeFromParent();
    frames(1);
    // The flag is static and would outlive the decoration: left true, it would tell the
    // decorations of the next cake that one is already held.
    EXPECT_FALSE(NailDecoSprite::isHasDecoSelect);
    // Completes the touch begun above, now that the decoration it started on has been removed with
    // its cake.
    touch(engine::TouchPhase::Ended, Vec2(10, 10));
}

TEST_F(CakeSceneTest, AnIconThatDoesNotLoadIsLeftOutAndTheOthersKeepTheirPictures) {
    launchInto(GameController::kCakeScene);
    CakeScene* scene = runningLayer<CakeScene>();
    ASSERT_NE(scene, nullptr);
    // The board is built on a bare layer without a cake, so the test can supply its own picture
    // paths. The two functions give the folder and the icon for a page and an item.
    DecorationBoard board;
    engine::Layer* ui = engine::Layer::create();
    scene->addChild(ui);
    ASSERT_TRUE(board.build(
        ui, 1, [](int) { return std::string("content/cake/cake/1"); },
        [](int, int n) {
            return n == 2 ? std::string("content/cake/none.png")
                          : "content/cake/cake/1/icon/" + std::to_string(n) + ".png";
        },
        nullptr));
    // Of the four items a page asks for, number 2 has no file, which leaves pictures 1, 3 and 4 in
    // three places.
    EXPECT_EQ(board.getItemCount(), 3);
    EXPECT_EQ(board.getPageViewer()->getPageItems(1).size(), 3u);
    EXPECT_EQ(board.pictureNumber(0, 1), 3) << "the second item shown is picture 3";
    // Both indices count from 0, so place 3 is past the last of the three items and gives 0, which
    // is no picture's number.
    EXPECT_EQ(board.pictureNumber(0, 3), 0);
}

} // namespace
} // namespace scenetest
