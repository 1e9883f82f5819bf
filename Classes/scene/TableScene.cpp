/*
 * Lets the player lay a table and photograph the result. init builds the table and the item pages,
 * then the bar with the done button. A tap on an item goes to pageItemClick, which updates the
 * score and either swaps the picture of the table or tablecloth or drops a decoration onto the
 * table. The done button leads through takePicture to a photo frame with stars, whose buttons save
 * the picture or go on to the map. The desk sprite is shared by all of this: the cloth is its
 * child, and without it taps change nothing on the table.
 */
#include "Classes/scene/TableScene.h"

#include "Classes/GameSounds.h"
#include "Classes/SceneRegistry.h"
#include "Classes/codebase_mine/core/utils/KJAudioUtil.h"
#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "Classes/components/GuideLayer.h"
#include "Classes/components/NailDecoSprite.h"
#include "Classes/components/PageViewer.h"
#include "Classes/components/SceneWithLayer.h"
#include "Classes/components/UILayer.h"
#include "Classes/platform/android/AnalyticsScreenNames.h"
#include "engine/2d/Director.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "engine/ui/Helper.h"

#include <cstdio>
#include <cstdlib>

using namespace engine;

namespace {

constexpr const char* kTag = "TableScene";

} // namespace

// The position gives the page number, counted from 1. The desk and antependium must stay first,
// since pages 1 and 2 are handled as swaps of existing sprites.
const std::array<const char*, 6> TableScene::kTableCategories = {"desk",   "antependium", "cookies",
                                                                 "teacup", "teapot",      "vase"};
const std::array<const char*, 6> TableScene::kVoiceLines = {
    "sound/model/table/fantastic.mp3",
    "sound/model/table/cool.mp3",
    "sound/model/table/You are reading my mind.mp3",
    "sound/model/table/Adorable.mp3",
    "sound/model/table/awesome.mp3",
    "sound/model/table/Great choice.mp3",
};

TableScene* TableScene::create() {
    return engine::create<TableScene>();
}

Scene* TableScene::scene() {
    return sceneWithLayer(create());
}

// Pages count from 1: page 3 gives the folder ending in "/cookies". A page outside 1 to 6 gives
// the base folder with a trailing slash instead of reading past the array.
std::string TableScene::folderOf(int page) {
    const bool known = page >= 1 && page <= static_cast<int>(kTableCategories.size());
    return std::string(kFolder) + "/" + (known ? kTableCategories[static_cast<std::size_t>(page - 1)] : "");
}

bool TableScene::init() {
    if (!initParty({GameController::kTableScene, kBackground, kMusic, kGuideVoice,
                    AnalyticsScreenNames::kTableDecoration})) {
        return false;
    }
    initDefaultDeskMask();
    initPageViewer();
    if (!addBar(kDonePicture, kDoneName)) {
        return false;
    }
    addGuide(GuideLayer::kGuideTable);
    return true;
}

// Both sprites may end up null when their pictures do not load, so later code tests them. Without
// a desk no cloth is made, as it would have no parent.
void TableScene::initDefaultDeskMask() {
    desk = Sprite::create(folderOf(1) + "/1.png");
    if (!Log::check(desk != nullptr, "TableScene: no table")) {
        return;
    }
    const Size size = desk->getContentSize();
    KJVisibleRect::setPositionAdapted(desk, 320.0f, size.height / 2);
    addToContentLayer(desk);
    antependium = Sprite::create(folderOf(2) + "/1.png");
    if (antependium != nullptr) {
        // The cloth is a child of the desk, so this is the desk's centre in its own coordinates,
        // not a place on the screen.
        antependium->setPosition(size.width / 2, size.height / 2);
        desk->addChild(antependium);
    }
}

void TableScene::initPageViewer() {
    // The folder and icon callbacks take pages counted from 1, while the click callback passes
    // page and index counted from 0, as pageItemClick expects.
    board_.build(
        uiLayer_, static_cast<int>(kTableCategories.size()), [](int page) { return folderOf(page); },
        [](int page, int number) { return folderOf(page) + "/icon/" + std::to_string(number) + ".png"; },
        [this](Node* item, int page, int index) { pageItemClick(item, page, index); });
    // The default table and tablecloth, shown from the start though not counted until tapped.
    board_.mark(1, 1);
    board_.mark(2, 1);
}

void TableScene::enterAction() {
    if (!firstEnter) {
        return;
    }
    KJAudioUtil::getInstance()->playEffect(sounds::kNotificationBlip, false);
    board_.glideToFirstPage(this);
    PartyLayer::enterAction();
}

bool TableScene::buttonClick(Ref* sender, Widget::TouchEventType type) {
    auto* node = dynamic_cast<Node*>(sender);
    // Acts when the touch ends, so pressing or moving on the button takes no picture.
    if (type == Widget::TouchEventType::ENDED && node != nullptr && node->getName() == kDoneName) {
        takePicture();
    }
    return true;
}

// Page and item arrive counted from 0, but folders and marks count from 1: page0 2 is page 3, the
// cookies. Score and mark are updated before the desk is tested, so they do not depend on the
// picture being shown.
void TableScene::pageItemClick(Node* item, int page0, int item0) {
    KJAudioUtil::getInstance()->playEffect(DecorationBoard::kItemSound, false);
    board_.computeScore(page0, item0);
    const int page = page0 + 1;
    board_.mark(page, item0 + 1);
    // The picture's number comes from the board and need not equal item0 + 1.
    const std::string picture =
        folderOf(page) + "/" + std::to_string(board_.pictureNumber(page0, item0)) + ".png";
    if (desk == nullptr) {
        return;
    }
    if (page == 1 || page == 2) {
        // Swapping the frame keeps the sprite itself, so a new table keeps its cloth and other
        // children. A picture that fails to load is logged and the voice still plays.
        Sprite* target = page == 1 ? desk : antependium;
        if (target != nullptr && !target->setSpriteFrame(picture)) {
            Log::debug(kTag, "no picture " + picture);
        }
    } else {
        const Size visible = Director::getInstance()->getVisibleSize();
        const Vec2 centre(visible.width / 2, visible.height / 2);
        // The drop point is the screen's centre converted into the desk's space; the tips use the
        // unconverted centre because they go on the UI layer.
        if (DecorationBoard::dropDecoration(picture, desk, desk->getBoundingBox(), item,
                                            desk->convertToNodeSpace(centre))) {
            DecorationBoard::showZoomTips(uiLayer_, armatureFiles_, kZoomName, centre);
        }
    }
    // lrand48 is not negative, so the remainder is a valid index from 0 to 5.
    playEffect(kVoiceLines[static_cast<std::size_t>(lrand48() % static_cast<long>(kVoiceLines.size()))],
               kVoiceSeconds);
}

void TableScene::takePicture() {
    // While a photo frame is still up, another tap on the done button is ignored, so frames do not
    // pile up.
    if (frame_.get() != nullptr) {
        return;
    }
    KJAudioUtil::getInstance()->playEffect(DecorationBoard::kCameraSound, false);
    // Only the background and content layers are handed over, which leaves the buttons and item
    // pages on the UI layer out of the picture.
    Sprite* picture = DecorationBoard::pictureOf(DecorationBoard::capture(bgLayer_, contentLayer_));
    if (!Log::check(picture != nullptr, "TableScene: no picture of the table")) {
        return;
    }
    char line[64];
    std::snprintf(line, sizeof line, "percent %.1f", board_.percent());
    Log::debug(kTag, line);
    showPhotoFrame(picture, board_.stars());
}

void TableScene::showPhotoFrame(Sprite* picture, int stars) {
    playEffect(kFinishedVoice, kVoiceSeconds);
    frame_ = PictureFrame::show(uiLayer_, kFrameFile, picture, stars, kStarSeconds,
                                {PictureFrame::kSaveName, kMapName},
                                [this](Widget* shown, Ref* sender, Widget::TouchEventType type) {
                                    onFrameButton(shown, sender, type);
                                });
}

void TableScene::onFrameButton(Widget* frame, Ref* sender, Widget::TouchEventType type) {
    auto* node = dynamic_cast<Node*>(sender);
    if (type != Widget::TouchEventType::ENDED || node == nullptr) {
        return;
    }
    if (node->getName() == PictureFrame::kSaveName) {
        // No permission asked here: without it on the device the save fails and says so.
        if (pictureFrame_.keep(frame, {PictureFrame::kSaveName, kMapName})) {
            pictureFrame_.save();
        }
    } else if (node->getName() == kMapName) {
        // The frame is taken down before the scene change starts. Nothing below may use frame or
        // sender, as the removal can release them.
        frame->removeFromParent();
        KJAudioUtil::getInstance()->playEffect(sounds::kButtonCommon, false);
        GameController::getInstance()->enterScene(GameController::kMapScene, kAdsRewarded);
    }
}

namespace {
// Started by class name too (the player's --scene).
[[maybe_unused]] const bool kRegistered = SceneRegistry::getInstance()->add("TableScene", &TableScene::scene);
} // namespace
