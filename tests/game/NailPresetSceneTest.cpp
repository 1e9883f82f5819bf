/*
 * Runs the whole NailPresetScene: the hand with its five nails, the category tabs, the design
 * layer opened from a nail, and the camera. start() brings the scene up and lets it settle, and
 * the tests then act through taps or direct calls and read the result from the hand's bones. Most
 * nail checks compare texture pointers, since all nails begin with one shared picture and a nail
 * rendered anew gets another. Saving a photo waits for an answer through
 * RuntimePermissionManager's resultCallback, which the tests call themselves. That manager and the
 * static _saving flag outlive a scene.
 */
#include "NailStage.h"

#include "Classes/components/ItemGridAdapter.h"
#include "Classes/components/UILayer.h"
#include "Classes/platform/android/RuntimePermissionManager.h"
#include "Classes/scene/NailPresetScene.h"
#include "Classes/scene/nail/NailDesignLayer.h"
#include "engine/2d/ClippingNode.h"
#include "engine/armature/Bone.h"
#include "engine/base/LogCapture.h"
#include "engine/base/RefString.h"
#include "engine/base/WeakRef.h"
#include "engine/ui/LayoutParameter.h"

#include <filesystem>
#include <vector>

namespace nailtest {
namespace {

using engine::Color4B;
using engine::Vec2;

class NailPresetSceneTest : public NailStage {
protected:
    void TearDown() override {
        // The flag is static, so a test that stops in the middle of a save would otherwise hand it
        // on to the next one.
        NailPresetScene::_saving = false;
        NailStage::TearDown();
    }
    NailPresetScene* start() {
        director->runWithScene(NailPresetScene::scene());
        frames(1);
        NailPresetScene* studio = runningLayer<NailPresetScene>();
        // Time for the table to rise, so that taps meet the tabs at their final place.
        seconds(1.0);
        return studio;
    }
    // Numbers run from 1 to 5. The result is null when the bone is absent or when what it displays
    // is not a Sprite.
    static engine::Sprite* nailSkin(NailPresetScene* studio, int number) {
        engine::Bone* bone = studio->getHand()->getBone("f_nail_" + std::to_string(number));
        return bone ? dynamic_cast<engine::Sprite*>(bone->getDisplayRenderNode()) : nullptr;
    }
    static engine::CheckBox* tab(NailPresetScene* studio, const std::string& name) {
        for (const auto& tab : studio->getCategoryTabs()) {
            if (tab->getName() == name) {
                return tab.get();
            }
        }
        return nullptr;
    }
    void chooseTab(NailPresetScene* studio, const std::string& name) {
        tap(centreOf(tab(studio, name)));
        seconds(2.0);
    }
    void chooseItem(NailPresetScene* studio, long index) {
        engine::Node* cell = studio->getItemPanel().getAdapter()->getItem(index);
        ASSERT_NE(cell, nullptr) << index;
        tap(centreOf(cell));
    }
    // Touches go to a child of the UI layer that bears the same name as the bone, not to the
    // bone's sprite. Its position is used directly as the point to tap.
    void tapNail(NailPresetScene* studio, int number) {
        engine::Node* proxy = studio->getUILayer()->getChildByName("f_nail_" + std::to_string(number));
        ASSERT_NE(proxy, nullptr);
        tap(proxy->getPosition());
    }
    // Null means no design is open, so the same search proves both that a nail opened one and that
    // Done took it away.
    static NailDesignLayer* designLayer(NailPresetScene* studio) {
        for (engine::Node* child : studio->getUILayer()->getChildren()) {
            if (auto* design = dynamic_cast<NailDesignLayer*>(child)) {
                return design;
            }
        }
        return nullptr;
    }
};

TEST_F(NailPresetSceneTest, EveryNailStartsWithFingerThreesNailUpright) {
    NailPresetScene* studio = start();
    ASSERT_NE(studio, nullptr);
    EXPECT_EQ(GameController::getInstance()->getCurrentUILayer(), studio->getButtonBar());
    EXPECT_EQ(NailController::getInstance()->getFingers().size(), 5u);
    EXPECT_EQ(studio->getBackgroundPath(), NailPresetScene::kFirstBackground);
    // Nail 1 is the reference: equal pointers show that the nails share one texture, which equal
    // pixels alone would not.
    engine::Texture2D* first = nailSkin(studio, 1)->getTexture();
    for (int number = 1; number <= 5; ++number) {
        engine::Sprite* skin = nailSkin(studio, number);
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->getTexture(), first) << "one picture for all five";
        // Checked again after a reshape, because a nail given a new picture must keep the flip.
        EXPECT_TRUE(skin->isFlippedY());
        EXPECT_EQ(skin->getContentSize(), engine::Size(kNailWidth, kNailHeight));
        ASSERT_NE(studio->getUILayer()->getChildByName("f_nail_" + std::to_string(number)), nullptr);
    }
    for (const char* name : {"bg", "length", "form"}) {
        // Each tab carries its category name as a RefString user object; the cast gives null if it
        // is missing or of another type.
        auto* category = dynamic_cast<engine::RefString*>(tab(studio, name)->getUserObject());
        ASSERT_NE(category, nullptr) << name;
        EXPECT_EQ(category->getString(), name);
    }
    EXPECT_EQ(studio->getTable()->getLayoutParameter()->getMargin().bottom, 0.0f) << "risen";
    EXPECT_TRUE(contains(effectsPlayed(), NailPresetScene::kNoteSound));
    EXPECT_EQ(audio()->musicPath(), NailPresetScene::kMusic);
}

// Form and length are chosen one after the other and must combine. Form 2 with length 3 names the
// picture "2_3.png", form first, so the second choice must not reset the first.
TEST_F(NailPresetSceneTest, FormTwoAndLengthThreeReshapeEveryNailAndRenderThemAnew) {
    NailPresetScene* studio = start();
    // Held, so a new picture can never take its address.
    engine::RefPtr<engine::Texture2D> before(nailSkin(studio, 2)->getTexture());
    chooseTab(studio, "form");
    EXPECT_EQ(studio->getItemPanel().getAdapter()->getType(), "form");
    chooseItem(studio, 2);
    chooseTab(studio, "length");
    EXPECT_FALSE(tab(studio, "form")->isSelected());
    chooseItem(studio, 3);
    EXPECT_EQ(studio->getForm(), 2);
    EXPECT_EQ(studio->getLength(), 3);
    // The fingers are the source of the nails on the hand, so their stencil pictures are checked
    // first and the rendered results after.
    for (const auto& finger : NailController::getInstance()->getFingers()) {
        auto* base = finger->getClipingNode()->getChildByTag<engine::Sprite>(FingerLayer::kStencilTag);
        EXPECT_TRUE(shows(base, "content/nailpreset/form&length/2_3.png"));
    }
    for (int number = 1; number <= 5; ++number) {
        // Nail 2's old texture can stand for all five, since they shared one picture at the start.
        EXPECT_NE(nailSkin(studio, number)->getTexture(), before.get()) << number;
        EXPECT_TRUE(nailSkin(studio, number)->isFlippedY());
    }
    chooseTab(studio, "bg");
    chooseItem(studio, 3);
    EXPECT_EQ(studio->getBackgroundPath(), "content/nailpreset/bg/3.jpg");
    EXPECT_TRUE(shows(studio->getBackground(), "content/nailpreset/bg/3.jpg"));
}

TEST_F(NailPresetSceneTest, TappingTheOpenTabAgainHidesThePanel) {
    NailPresetScene* studio = start();
    chooseTab(studio, "bg");
    // Without this check the test would also pass if the panel had never opened.
    ASSERT_TRUE(studio->getItemPanel().getPopup()->isVisible());
    chooseTab(studio, "bg");
    EXPECT_FALSE(studio->getItemPanel().getPopup()->isVisible());
}

TEST_F(NailPresetSceneTest, NailTwoOpensItsDesignAndDonePutsItOnThatNailOnly) {
    NailPresetScene* studio = start();
    // Taken from nail 1 but valid for nail 2 as well, because both show the same picture until a
    // design is applied.
    engine::RefPtr<engine::Texture2D> before(nailSkin(studio, 1)->getTexture());
    tapNail(studio, 2);
    NailDesignLayer* design = designLayer(studio);
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(design->getFingerType(), FingerLayer::kFinger2);
    EXPECT_TRUE(shows(design->getBackground(), NailPresetScene::kFirstBackground));
    seconds(1.5);
    // Set through the controller in place of picking an item. The open layer shows this same
    // finger object, so Done renders it with the sticker.
    NailController::getInstance()->setFingerStickerSkin(FingerLayer::kFinger2,
                                                        "content/naildesign/sticker/1.png");
    // Done is the last button of the right panel, after the one that applies to all.
    engine::Widget* done = design->getButtonBar()->getRightPanel().back().get();
    tap(centreOf(done));
    frames(1);
    EXPECT_EQ(designLayer(studio), nullptr);
    EXPECT_NE(nailSkin(studio, 2)->getTexture(), before.get());
    // The other nails must keep the very same texture; a new picture that merely looks alike would
    // fail here.
    for (int number : {1, 3, 4, 5}) {
        EXPECT_EQ(nailSkin(studio, number)->getTexture(), before.get()) << number;
    }
}

TEST_F(NailPresetSceneTest, TheCameraSavesTheBackgroundAndTheHandIntoTheAlbum) {
    const std::filesystem::path storage = root / "storage";
    std::filesystem::create_directories(storage);
    // Answered before the scene starts, so a request for the storage path at whatever moment gets
    // this test's own folder.
    java->answerText("SystemFunction.getSdCardPath", storage.string());
    NailPresetScene* studio = start();
    engine::Widget* photo = studio->getButtonBar()->getButton(NailPresetScene::kPhotoButtonName);
    // The button may be found directly by name or only in the bar's right panel, so both places
    // are tried.
    if (photo == nullptr) {
        for (const auto& item : studio->getButtonBar()->getRightPanel()) {
            photo = item->getName() == NailPresetScene::kPhotoButtonName ? item.get() : photo;
        }
    }
    ASSERT_NE(photo, nullptr);
    const std::size_t mark = soundMark();
    tap(centreOf(photo));
    EXPECT_TRUE(contains(soundsSince(mark), NailPresetScene::kCameraSound));

    engine::LogCapture log;
    // The studio's own request has code 1. A granted answer with code 2 belongs to someone else
    // and must not start a save.
    RuntimePermissionManager::getInstance()->resultCallback(2, true);
    frames(2);
    EXPECT_FALSE(std::filesystem::exists(storage / NailPresetScene::kAlbum)) << "another request's answer";
    RuntimePermissionManager::getInstance()->resultCallback(1, true);
    // The text must match the logged message letter for letter, unusual spelling included.
    EXPECT_TRUE(log.contains("-------->anroid runtime permisson was granted,requestcode = 1"));
    frames(2);
    const std::filesystem::path album = storage / NailPresetScene::kAlbum;
    ASSERT_TRUE(std::filesystem::exists(album));
    // The empty braces build the end iterator, so the vector takes in the whole folder and its
    // size shows that one tap saved exactly one picture.
    std::vector<std::filesystem::path> saved(std::filesystem::directory_iterator(album), {});
    ASSERT_EQ(saved.size(), 1u);
    const auto alerts = java->callsTo("SystemFunction", "popAlertDialog");
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back().args, std::vector<std::string>{"Save Successfully!"});
    EXPECT_FALSE(NailPresetScene::_saving);

    // Background and hand, not the bar: the top-right corner holds the background's green.
    engine::Image picture;
    ASSERT_TRUE(picture.initWithImageFile(saved.front().string()));
    // getPixel counts rows from the top, so this point lies 3 pixels down and 3 columns in from
    // the right edge.
    const Color4B corner = picture.getPixel(picture.getWidth() - 3, 3);
    EXPECT_TRUE(near(corner, Color4B(0xd9, 0xea, 0xd3, 255), 12)) << int(corner.r) << " " << int(corner.g);
    // Middle column, three quarters of the way down: in a picture 960 high that is row 720, where
    // the hand is. A tolerance of 12 lets a red of 241 read as 229 to 253.
    const Color4B hand = picture.getPixel(picture.getWidth() / 2, picture.getHeight() * 3 / 4);
    EXPECT_TRUE(near(hand, Color4B(0xf1, 0xc9, 0xa5, 255), 12)) << int(hand.r) << " " << int(hand.g);
}

TEST_F(NailPresetSceneTest, ARefusedPermissionSavesNothingAndTheAnswerNeverReachesAGoneScene) {
    const std::filesystem::path storage = root / "storage";
    java->answerText("SystemFunction.getSdCardPath", storage.string());
    NailPresetScene* studio = start();
    // Called directly, since this test is about the answer and not the button.
    studio->takePicture();
    engine::LogCapture log;
    RuntimePermissionManager::getInstance()->resultCallback(1, false);
    frames(2);
    EXPECT_TRUE(log.contains("-------->anroid runtime permisson was not  granted,requestcode = 1"));
    EXPECT_FALSE(std::filesystem::exists(storage / NailPresetScene::kAlbum));

    // Asked again and left unanswered on purpose, so that the scene goes away with a request still
    // pending.
    studio->takePicture();
    // This destroys the studio, so its pointer must not be used from here on.
    director->replaceScene(engine::Scene::create());
    frames(2);
    // The manager outlives the scene; a callback left in it would run into a destroyed object when
    // a late answer came.
    EXPECT_FALSE(static_cast<bool>(RuntimePermissionManager::getInstance()->resultCallback))
        << "cleared with its scene";
    EXPECT_TRUE(NailController::getInstance()->getFingers().empty()) << "the fingers went with the scene";
}

} // namespace
} // namespace nailtest
