/*
 * Runs a cake-decoration screen. initWithFile builds the background, the armature, the page panel
 * and then the two buttons; buildPageViewer wires the board's item and page events back to this
 * layer. A tapped item is scored and marked, then swaps a bone's picture or drops a free
 * decoration on the armature. Reaching the last page reveals the done button, which renders the
 * background and content layers, passes the picture and its stars to finishCallback and removes
 * the layer.
 */
#include "Classes/modules/BaseCake.h"

#include "Classes/codebase_mine/core/utils/KJAudioUtil.h"
#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "Classes/components/NailDecoSprite.h"
#include "Classes/components/PageViewer.h"
#include "engine/2d/Director.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/Button.h"

#include <cstdio>
#include <cstdlib>

using namespace engine;

namespace {

constexpr const char* kTag = "BaseCake";
constexpr const char* kEnterSound = "sound/ui/Notification_blip.mp3";

std::string itemPath(const std::string& folder, int page, int item) {
    char path[512];
    std::snprintf(path, sizeof path, "%s/%d/%d.png", folder.c_str(), page, item);
    return path;
}

} // namespace

const Vec2 BaseCake::kCakePlace{320.0f, 480.0f};
const std::array<const char*, 7> BaseCake::kVoiceLines = {
    "sound/model/cake/fantastic.mp3", "sound/model/cake/cool.mp3",     "sound/model/cake/Great choice.mp3",
    "sound/model/cake/awesome.mp3",   "sound/model/cake/Adorable.mp3", "sound/model/cake/try another one.mp3",
    "sound/model/cake/Yummy.mp3",
};

BaseCake::~BaseCake() {
    // The children go first, so that textures they alone were using count as unused when the cache
    // is purged.
    removeAllChildren();
    TextureCache::getInstance()->removeUnusedTextures();
}

bool BaseCake::initWithFile(const std::string& armatureFile) {
    if (!WynLayer::init()) {
        return false;
    }
    setBackground(kBackground);
    // Stored before initArmature, which takes no argument and reads this member.
    armatureFile_ = armatureFile;
    initArmature();
    initPageViewer();

    previousButton_ = Button::create(kPreviousPicture);
    KJVisibleRect::setPosition(previousButton_, 16.0f, 116.0f, kBorderLeft, kBorderTop);
    previousButton_->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::ENDED) {
            // Going back takes no picture, so finishCallback is not called.
            removeFromParent();
        }
    });
    addToUILayer(previousButton_);

    doneButton_ = Button::create(kDonePicture);
    KJVisibleRect::setPosition(doneButton_, 16.0f, 116.0f, kBorderRight, kBorderTop);
    // Stays hidden until pageChange sees the last page; paging back afterwards does not hide it
    // again.
    doneButton_->setVisible(false);
    doneButton_->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::ENDED) {
            // The picture comes first: removal can destroy the layer together with the board that
            // holds the stars.
            takePicture();
            removeFromParent();
        }
    });
    addToUILayer(doneButton_);
    return true;
}

void BaseCake::setBackground(const std::string& path) {
    // A later call only swaps the texture, which keeps the sprite, its position and its touch
    // handler.
    if (background_ != nullptr) {
        background_->setTexture(path);
        return;
    }
    background_ = Sprite::create(path);
    if (!Log::check(background_ != nullptr, "BaseCake: no background " + path)) {
        return;
    }
    KJVisibleRect::setPositionAdapted(background_, KJVisibleRect::getDesignCenter());
    // Every touch on the background is claimed: nothing beneath the layer can be touched.
    NodeHelper::getInstance()->addNodeEvent(background_, [](NodeHelper::_EventParams) {});
    addToBgLayer(background_);
}

void BaseCake::initArmature() {
    // Without a file armature_ stays null, and an item click then only scores, marks and plays its
    // sounds.
    if (armatureFile_.empty()) {
        return;
    }
    // The file is added before create, which is given only a name cut out of the path.
    armatureFiles_.add(armatureFile_);
    armature_ = Armature::create(NodeHelper::getInstance()->splitEdges(armatureFile_, "/", "."));
    if (!Log::check(armature_ != nullptr, "BaseCake: no cake armature in " + armatureFile_)) {
        return;
    }
    NodeHelper::getInstance()->setBonesBlendFuncAlpha(armature_);
    KJVisibleRect::setPositionAdapted(armature_, kCakePlace);
    addToContentLayer(armature_);
}

std::string BaseCake::folderOf(int page) {
    return isPublicRes(page) ? kPublicFolder : getCakePath();
}

void BaseCake::buildPageViewer() {
    pageCount_ = getPageSize();
    board_.build(
        uiLayer_, pageCount_,
        [this](int page) {
            char folder[512];
            std::snprintf(folder, sizeof folder, "%s/%d", folderOf(page).c_str(), page);
            return std::string(folder);
        },
        [this](int page, int number) {
            // Icons have their own folder beside the full pictures: page 2, number 5 gives
            // 2/icon/5.png here, while itemPath gives 2/5.png.
            char icon[512];
            std::snprintf(icon, sizeof icon, "%s/%d/icon/%d.png", folderOf(page).c_str(), page, number);
            return std::string(icon);
        },
        [this](Node* item, int page, int index) { pageItemClick(item, page, index); });
    if (PageViewer* pager = board_.getPageViewer()) {
        pager->pageChangeCallback = [this](int page) { pageChange(page); };
    }
}

std::string BaseCake::boneOf(std::span<const char* const> bones, int page) {
    // The range is checked before the cast, so page 0 or a negative page gives "" instead of a
    // huge index. Page 1 reads bones[0]; with 4 bones, page 5 gives "".
    return page >= 1 && page <= static_cast<int>(bones.size()) ? bones[static_cast<std::size_t>(page - 1)]
                                                               : "";
}

Vec2 BaseCake::decorationLanding(float rise) const {
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 centre(visible.width / 2, visible.height / 2);
    // The rise is added after the conversion, so it counts in the armature's units and not in
    // screen units. A visible size of 640 by 960 converts the point (320, 480). Without an
    // armature that point is used unconverted.
    return (armature_ != nullptr ? armature_->convertToNodeSpace(centre) : centre) + Vec2(0.0f, rise);
}

void BaseCake::onEnter() {
    WynLayer::onEnter();
    KJAudioUtil::getInstance()->playEffect(kEnterSound, false);
    board_.glideToFirstPage(this);
}

void BaseCake::pageChange(int page) {
    // Pages count from 1 here, so the last page equals pageCount_. The button is created after the
    // page viewer, so a page change during the build would still find it null.
    if (page == pageCount_ && doneButton_ != nullptr) {
        doneButton_->setVisible(true);
    }
}

// Both indexes arrive from 0. The score and the picture number take them as they are, while marks,
// bones and folders count pages from 1: page0 = 1 with item0 = 2 marks item 3 of page 2 and reads
// a picture from folder 2.
void BaseCake::pageItemClick(Node* item, int page0, int item0) {
    KJAudioUtil::getInstance()->playEffect(DecorationBoard::kItemSound, false);
    computeScore(page0, item0);
    const int page = page0 + 1;
    board_.mark(page, item0 + 1);
    const int number = board_.pictureNumber(page0, item0);
    const std::string bone = getBoneName(page);
    const std::string picture = itemPath(folderOf(page), page, number);
    if (armature_ != nullptr && !bone.empty()) {
        // A page with a bone name replaces that bone's picture, so a second choice on the page
        // takes the place of the first.
        NodeHelper::getInstance()->changeBoneSkin(armature_, bone, picture);
    } else if (armature_ != nullptr) {
        // A page without a bone name adds a loose decoration, and repeated clicks can add more.
        const Vec2 target = getDecPos();
        NailDecoSprite* decoration =
            DecorationBoard::dropDecoration(picture, armature_, armature_->getBoundingBox(), item, target);
        if (decoration != nullptr) {
            decoration->dropOutsideCallback = [this](NailDecoSprite* dropped) { deleteSprite(dropped); };
            // The target is in the armature's space, but the tip goes on the UI layer and takes a
            // world point.
            showZoomTips(armature_->convertToWorldSpace(target));
        }
    }
    // lrand48 is never negative, so the remainder is a valid index from 0 to 6: a draw of 17 gives
    // 17 % 7 = 3, the fourth line.
    playEffect(kVoiceLines[static_cast<std::size_t>(lrand48() % static_cast<long>(kVoiceLines.size()))],
               kVoiceSeconds);
}

void BaseCake::showZoomTips(const Vec2& worldPoint) {
    DecorationBoard::showZoomTips(uiLayer_, armatureFiles_, kZoomName, worldPoint);
}

void BaseCake::computeScore(int page, int item) {
    board_.computeScore(page, item);
}

void BaseCake::deleteSprite(NailDecoSprite* decoration) {
    DecorationBoard::deleteSprite(decoration);
}

void BaseCake::takePicture() {
    KJAudioUtil::getInstance()->playEffect(DecorationBoard::kCameraSound, false);
    // The camera sound plays even when nobody wants the picture, but the rendering is skipped.
    if (!finishCallback) {
        return;
    }
    RenderTexture* capture = DecorationBoard::capture(bgLayer_, contentLayer_);
    Sprite* picture = DecorationBoard::pictureOf(capture);
    // On failure finishCallback is not called, though the done button still removes the layer.
    if (!Log::check(picture != nullptr, "BaseCake: no picture of the cake")) {
        return;
    }
    const int stars = board_.stars();
    char line[96];
    std::snprintf(line, sizeof line, "percent %.1f, stars %d", board_.percent(), stars);
    Log::debug(kTag, line);
    finishCallback(picture, stars);
}

void BaseCake::playEffect(const std::string& path, float seconds) {
    board_.playVoice(this, path, seconds);
}
