/*
 * Takes a photo booth from its entry to a saved picture. initWithFile sets up the exit route, the
 * model, the particle list and the button bar; addPhotoBar, connectPhotoBar and addGuide supply
 * the rest. Closing the guide runs enterAction, which brings the bars in. A camera tap then goes
 * through takePhoto and showPhotoFrame to onFrameButton, which leaves its capture in
 * pictureToSave_ until the permission answer leads to saveImage. The model, the photo bar and the
 * particles may each be absent, so the methods check for them.
 */
#include "Classes/components/BasePhoto.h"

#include "Classes/GameController.h"
#include "Classes/GameData.h"
#include "Classes/GameSounds.h"
#include "Classes/GameZOrders.h"
#include "Classes/codebase_mine/core/utils/KJAudioUtil.h"
#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "Classes/components/GuideLayer.h"
#include "Classes/components/PhotoUILayer.h"
#include "Classes/components/PictureFrame.h"
#include "Classes/components/UILayer.h"
#include "Classes/platform/android/AdsManager.h"
#include "Classes/platform/android/Analytics.h"
#include "Classes/platform/android/AnalyticsScreenNames.h"
#include "Classes/platform/android/RuntimePermissionManager.h"
#include "Classes/platform/android/TVKInternalLibManager.h"
#include "engine/2d/Director.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/actions/CallFunc.h"
#include "engine/2d/actions/DelayTime.h"
#include "engine/2d/actions/EaseElasticIn.h"
#include "engine/2d/actions/EaseElasticOut.h"
#include "engine/2d/actions/RemoveSelf.h"
#include "engine/2d/actions/ScaleTo.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/2d/actions/Spawn.h"
#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "engine/base/WeakRef.h"
#include "engine/particle/ParticleSystemQuad.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"

#include <cstdio>

using namespace engine;

namespace {

constexpr const char* kTag = "BasePhoto";

void playEffect(const char* path) {
    KJAudioUtil::getInstance()->playEffect(path, false);
}

// The number a button's name ends in; 0 when it ends in no digit.
int lastDigit(const std::string& name) {
    // Just the last character counts: a name ending in "_3" gives 3, and one ending in "12" gives
    // 2.
    return !name.empty() && name.back() >= '0' && name.back() <= '9' ? name.back() - '0' : 0;
}

} // namespace

const std::array<const char*, 6> BasePhoto::kParticleFiles = {
    "particle/photo_star1.plist",  "particle/photo_golden_powder.plist",
    "particle/photo_heart.plist",  "particle/photo_star_fall.plist",
    "particle/photo_flower.plist", "particle/photo_silver_powder.plist",
};

BasePhoto::~BasePhoto() {
    GameController* controller = GameController::peekInstance();
    // The controller may already point at the bar of a newer booth, so its entry is cleared only
    // while it is still this one's.
    if (controller != nullptr && bar_ != nullptr && controller->getCurrentUILayer() == bar_) {
        controller->setCurrentUILayer(nullptr);
    }
    // The children go first: textures they still used would not count as unused in the next call.
    removeAllChildren();
    TextureCache::getInstance()->removeUnusedTextures();
}

bool BasePhoto::initWithFile(const std::string& layoutFile, int32_t kind) {
    if (!StudioLayer::initWithFile(layoutFile)) {
        return false;
    }
    kind_ = kind;
    GameController* controller = GameController::getInstance();
    // A booth built later registers its own; this one answers only while it lives.
    controller->setExitAnimateDelegate([booth = WeakRef<BasePhoto>(this)](std::function<void()> done) {
        // With the booth gone there is nothing to animate, so the callback runs at once and the
        // scene change is not held up.
        if (BasePhoto* self = booth.get()) {
            self->beforeExitScene(std::move(done));
        } else if (done) {
            done();
        }
    });
    initModel();
    initParticle();

    bar_ = UILayer::create(false);
    if (!Log::check(bar_ != nullptr, "BasePhoto: no button bar")) {
        return false;
    }
    bar_->addRightPanelItem(Button::create(kMapPicture), UILayer::uiMap);
    Button* next = Button::create(kNextPicture);
    // The name is what the delegate below and nextButtonReleased recognise the button by, so both
    // depend on it being set here.
    next->setName(kNextName);
    bar_->addRightPanelItem(next, UILayer::uiCustom);
    // The bar takes its buttons' touches; the next button reaches the booth through its delegate.
    bar_->setDelegate([this](Ref* sender, Widget::TouchEventType type) {
        auto* node = dynamic_cast<Node*>(sender);
        if (node != nullptr && node->getName() == kNextName) {
            // Each touch phase is passed on, not just the release, so an override has to filter
            // them, for which nextButtonReleased is there.
            nextBtnClick(sender, type);
        }
        return true;
    });
    addToUILayer(bar_, 0);
    controller->setCurrentUILayer(bar_);
    return true;
}

void BasePhoto::initModel() {
    // Without a model the booth still opens, and model_ stays null for whoever asks getModel.
    model_ = GameData::getInstance()->getGameArmature();
    if (model_ == nullptr) {
        return;
    }
    model_->setScale(1.0f);
    KJVisibleRect::setPositionAdapted(model_, 320.0f, 450.0f, kBorderDesign, kBorderDesign);
    GameData::getInstance()->showArmatureInNode(contentLayer_);
    model_->setLocalZOrder(kModelZOrder);
    NodeHelper::getInstance()->debugPosition(model_, KJVisibleRect::getDesignOffset());
}

void BasePhoto::initParticle() {
    // Assigning replaces the old content, so a second call does not double the list. The order
    // matters: particleClick picks a file by the digit in the button's name.
    particleFiles_.assign(kParticleFiles.begin(), kParticleFiles.end());
}

PhotoUILayer* BasePhoto::addPhotoBar(const std::string& layoutFile, bool withModels) {
    photoBar_ = PhotoUILayer::createWithJson(layoutFile, withModels);
    if (Log::check(photoBar_ != nullptr, "BasePhoto: no photo bar")) {
        addToUILayer(photoBar_);
    }
    return photoBar_;
}

void BasePhoto::connectPhotoBar() {
    // The callbacks are set on an existing bar, so this has to come after addPhotoBar; before it,
    // the call does nothing.
    if (photoBar_ == nullptr) {
        return;
    }
    photoBar_->cameraCallback = [this](Ref* sender, Widget::TouchEventType type) { takePhoto(sender, type); };
    photoBar_->particleCallback = [this](Ref* sender, Widget::TouchEventType type) {
        particleClick(sender, type);
    };
}

void BasePhoto::addGuide(int32_t guideType) {
    GuideLayer* guide = GuideLayer::create(static_cast<GuideLayer::GuideType>(guideType));
    if (!Log::check(guide != nullptr, "BasePhoto: no guide")) {
        return;
    }
    // The guide is this layer's child: the delegate never outlives the booth.
    guide->setDelegate([this] { enterAction(); });
    addToUILayer(guide, zorder::kTop);
}

void BasePhoto::addStandee(Sprite* standee, const Vec2& place) {
    if (standee == nullptr) {
        return;
    }
    KJVisibleRect::setPositionAdapted(standee, place, kBorderDesign, kBorderDesign);
    addToContentLayer(standee);
    NodeHelper::getInstance()->addNodeMoveEvent(standee, [](NodeHelper::_EventParams params) {
        // The node is asked for only when a touch begins; in the other phases the pointer is null
        // and the standee keeps its side.
        if (Node* node = params.isTouchBegan() ? params.getRef<Node>() : nullptr) {
            // Flipping the sign mirrors the standee and keeps its size: 0.8 becomes -0.8, and the
            // next touch brings 0.8 back.
            node->setScaleX(-node->getScaleX());
        }
    });
}

// Does nothing here, so a booth that does not override it has a next button without effect.
void BasePhoto::nextBtnClick(Ref*, Widget::TouchEventType) {}

bool BasePhoto::nextButtonReleased(Ref* sender, Widget::TouchEventType type) const {
    auto* node = dynamic_cast<Node*>(sender);
    if (type != Widget::TouchEventType::ENDED || node == nullptr || node->getName() != kNextName) {
        return false;
    }
    // The sound belongs to the test: a caller should ask once per touch event, or the click is
    // heard twice.
    playEffect(sounds::kButtonCommon);
    return true;
}

bool BasePhoto::onBackKeyDown() {
    GameController::getInstance()->enterScene(GameController::kMapScene, kAdsRewarded);
    return true;
}

// --- The camera and the frame ---------------------------------------------------------------------

void BasePhoto::takePhoto(Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    playEffect(kCameraSound);
    // The frame is loaded before the capture because the size of its photo widget decides how
    // large the capture becomes.
    Widget* frame = NodeHelper::getInstance()->loadWidgetFromJson(kFrameFile);
    // A missing frame also ends up as a null photo, so the one check below covers both cases.
    Widget* photo = frame != nullptr ? Helper::seekWidgetByName(frame, kPhotoName) : nullptr;
    if (!Log::check(photo != nullptr, "BasePhoto: no photo frame")) {
        return;
    }
    // The background and content layers alone are passed, which keeps what was added through
    // addToUILayer, such as the bars and the guide, out of the picture.
    RenderTexture* capture =
        NodeHelper::getInstance()->captureScreen({bgLayer_, contentLayer_}, photo->getContentSize());
    if (capture == nullptr) {
        return;
    }
    showPhotoFrame(frame, capture);
}

void BasePhoto::showPhotoFrame(Widget* frame, RenderTexture* capture) {
    if (!Log::check(frame != nullptr && capture != nullptr, "BasePhoto: a frame needs a capture")) {
        return;
    }
    // The modal frame covers the whole screen, whatever its aspect.
    frame->setContentSize(Director::getInstance()->getVisibleSize());
    addToUILayer(frame, zorder::kTop);
    // The string is placed by the frame's size, so it has to follow the resize above. It also
    // comes before the photo checks below, so that a frame lacking its photo still gets a close
    // button.
    showRope(frame);

    Widget* photoBg = Helper::seekWidgetByName(frame, kPhotoBgName);
    Widget* save = Helper::seekWidgetByName(frame, kSaveName);
    auto* next = dynamic_cast<Button*>(Helper::seekWidgetByName(frame, kFrameNextName));
    Widget* photo = Helper::seekWidgetByName(frame, kPhotoName);
    if (next != nullptr) {
        // The frame's map button leads on, as a next button.
        next->loadTextures(kNextPicture, kNextPicture, "");
    }
    for (int n = 1; n <= kStarCount; ++n) {
        char name[16];
        // The names run from star_d_1 to star_d_5, eight characters and the terminator, which fits
        // the buffer. A star the layout lacks is skipped.
        std::snprintf(name, sizeof name, kStarFormat, n);
        if (Widget* star = Helper::seekWidgetByName(frame, name)) {
            star->setVisible(false);
        }
    }
    // The cast gives both list entries the same type, which the braced list needs. The two buttons
    // share one listener, and onFrameButton tells them apart by name.
    for (Widget* button : {save, static_cast<Widget*>(next)}) {
        if (button != nullptr) {
            button->addTouchEventListener([this, frame](Ref* sender, Widget::TouchEventType touch) {
                onFrameButton(frame, sender, touch);
            });
        }
    }
    if (!Log::check(photo != nullptr && photoBg != nullptr, "BasePhoto: the frame lacks its photo")) {
        return;
    }
    // A frame of the render texture's own picture is stored bottom-up: flipped, it shows upright. The
    // sprite keeps the texture alive after the capture goes.
    Sprite* picture = Sprite::createWithSpriteFrame(capture->getSprite()->getSpriteFrame());
    if (picture == nullptr) {
        return;
    }
    // The captured colours are treated as already multiplied by their alpha, so blending must not
    // apply the alpha a second time.
    picture->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    const Size size = photo->getContentSize();
    // Centres the picture in the photo's own coordinates: a photo of 400 by 300 puts it at (200,
    // 150).
    picture->setPosition(size.width / 2, size.height / 2);
    picture->setFlippedY(true);
    photo->addChild(picture, kPhotoZOrder);
}

void BasePhoto::onFrameButton(Widget* frame, Ref* sender, Widget::TouchEventType type) {
    auto* node = dynamic_cast<Node*>(sender);
    if (type != Widget::TouchEventType::ENDED || node == nullptr) {
        return;
    }
    // Both buttons are looked up whichever was pressed, because saving hides the two of them for
    // the capture. Either may be null in a layout without it.
    Widget* save = Helper::seekWidgetByName(frame, kSaveName);
    Widget* next = Helper::seekWidgetByName(frame, kFrameNextName);
    if (node->getName() == kSaveName) {
        Widget* photoBg = Helper::seekWidgetByName(frame, kPhotoBgName);
        if (!Log::check(photoBg != nullptr, "BasePhoto: the frame has no photo_bg")) {
            return;
        }
        // Hidden for the moment of the capture, so that neither button shows up in the saved
        // picture.
        for (Widget* button : {save, next}) {
            if (button != nullptr) {
                button->setVisible(false);
            }
        }
        // The framed photo alone, at its own size: the picture that is saved.
        if (RenderTexture* picture =
                NodeHelper::getInstance()->captureScreen({photoBg}, photoBg->getContentSize())) {
            // Held in a member because the saving happens later, when the permission answer
            // arrives and this call has long returned.
            pictureToSave_ = picture;
        }
        // Runs whether or not the capture worked, so the buttons come back in either case.
        for (Widget* button : {save, next}) {
            if (button != nullptr) {
                button->setVisible(true);
            }
        }
        // Connected before the request goes out, so that even an answer given during the request
        // call finds its listener.
        permissionAnswer_ = RuntimePermissionManager::getInstance()->resultCallback.connect(
            [this](int requestCode, bool granted) { onPermissionGrantedResult(requestCode, granted); });
        RuntimePermissionManager::getInstance()->requestRuntimePermissions(kPermissionRequestCode,
                                                                           kStoragePermission);
    } else if (node->getName() == kFrameNextName) {
        // Silences the running effects before the click is played; the other way round the click
        // itself would be cut off.
        KJAudioUtil::getInstance()->stopAllEffect();
        playEffect(sounds::kButtonCommon);
        frame->setVisible(false);
        // Kind 0 leads to the second photo scene, and each other kind, such as 1 or 2, to the cake
        // scene.
        GameController::getInstance()->enterScene(
            kind_ == 0 ? GameController::kPhotoSecondScene : GameController::kCakeScene, kAdsRewarded);
    }
}

void BasePhoto::showRope(Node* frame) {
    if (frame == nullptr) {
        return;
    }
    Sprite* string = Sprite::create(kStringPicture);
    if (!Log::check(string != nullptr, "BasePhoto: no string picture")) {
        return;
    }
    const Size frameSize = frame->getContentSize();
    // Anchored at its top edge, the string grows downwards from its hanging point when the
    // vertical scale goes from 0 to 1.
    string->setAnchorPoint(Vec2(0.5f, 1.0f));
    // Hangs 35 left of the right edge and starts 20 above the top: a frame of 640 by 960 gives
    // (605, 980).
    string->setPosition(frameSize.width - 35.0f, frameSize.height + 20.0f);
    string->setScale(1.0f, 0.0f);
    frame->addChild(string);

    Button* close = Button::create(kClosePicture);
    const Size stringSize = string->getContentSize();
    // The button is the string's child, so this is in the string's coordinates, 40 below its
    // middle: a string 300 high gives a y of 110.
    close->setPosition(Vec2(stringSize.width / 2, stringSize.height / 2 - 40.0f));
    close->setScale(0.0f);
    string->addChild(close);

    // The string drops for 0.75 seconds and the button pops up after it, for 0.45. The button's
    // action is started from a callback because the sequence itself acts on the string.
    string->runAction(Sequence::create({
        EaseElasticOut::create(ScaleTo::create(kStringSeconds, 1.0f, 1.0f)),
        CallFunc::create(
            [close] { close->runAction(EaseElasticOut::create(ScaleTo::create(kCloseSeconds, 1.0f))); }),
    }));
    close->addTouchEventListener([close, string, frame](Ref*, Widget::TouchEventType type) {
        if (type != Widget::TouchEventType::ENDED) {
            return;
        }
        // Closing plays the entry backwards: the button shrinks for 0.45 seconds, then the string
        // pulls up for 0.75, so the frame goes after about 1.2 seconds.
        close->runAction(Sequence::create({
            EaseElasticIn::create(ScaleTo::create(kCloseSeconds, 0.0f)),
            CallFunc::create([string, frame] {
                string->runAction(EaseElasticIn::create(ScaleTo::create(kStringSeconds, 1.0f, 0.0f)));
                // The wait is as long as the string's way up, because removing the frame takes the
                // string and the button with it.
                frame->runAction(Sequence::create({DelayTime::create(kStringSeconds), RemoveSelf::create()}));
            }),
        }));
    });
}

// --- Saving ----------------------------------------------------------------------------------------

void BasePhoto::onPermissionGrantedResult(int requestCode, bool granted) {
    PictureFrame::answerPermission(this, kTag, kPermissionRequestCode, requestCode, granted,
                                   [this] { saveImage(); });
}

void BasePhoto::saveImage() {
    // Nothing is held until the save button has made a capture, so an answer without one ends
    // here.
    if (!Log::check(pictureToSave_ != nullptr, "BasePhoto: no picture to save")) {
        return;
    }
    // Read back upright already: it is not flipped again.
    RefPtr<Image> image = pictureToSave_->newImage();
    // The result callback captures nothing, so the message does not depend on the booth still
    // being there when the saving ends.
    TVKInternalLibManager::getInstance()->saveToAlbum(
        image.get(),
        [](bool saved) {
            TVKInternalLibManager::getInstance()->popAlertDialog(saved ? kSavedText : kFailedText);
        },
        kAlbum);
}

// --- Particles ---------------------------------------------------------------------------------------

void BasePhoto::particleClick(Ref* sender, Widget::TouchEventType type) {
    auto* button = dynamic_cast<Node*>(sender);
    if (type != Widget::TouchEventType::ENDED || button == nullptr) {
        return;
    }
    const std::string& name = button->getName();
    const int n = lastDigit(name);
    // With six files the digits 1 to 6 pass. A name without a digit gives 0 and is turned away
    // here, as are 7 to 9.
    if (n < 1 || n > static_cast<int>(particleFiles_.size())) {
        Log::debug(kTag, "a particle button without a particle: " + name);
        return;
    }
    const auto shown = shownParticles_.find(name);
    // The button works as a switch: a second tap finds the particle under the button's name and
    // takes it away. The full name is the key, so two buttons ending in the same digit are
    // switched separately.
    if (shown != shownParticles_.end()) {
        // The node is removed first because erasing the entry makes the iterator unusable.
        shown->second->removeFromParentAndCleanup(true);
        shownParticles_.erase(shown);
        return;
    }
    ParticleSystemQuad* particle =
        ParticleSystemQuad::create(particleFiles_[static_cast<std::size_t>(n - 1)]);
    // Nothing has been recorded yet, so the next tap simply tries to create the particle again.
    if (particle == nullptr) {
        return;
    }
    addToContentLayer(particle, kParticleZOrder);
    shownParticles_[name] = particle;
}

// --- Entry and exit ------------------------------------------------------------------------------------

void BasePhoto::enterAction() {
    // The bars come in once per booth; later calls change nothing.
    if (!firstEntry_) {
        return;
    }
    firstEntry_ = false;
    if (bar_ != nullptr) {
        bar_->enterButton();
    }
    if (photoBar_ != nullptr) {
        photoBar_->enterAnimation();
    }
}

void BasePhoto::beforeExitScene(std::function<void()> done) {
    if (bar_ != nullptr) {
        // The bar gets no callback, since the photo bar below reports the end. Handing it to both
        // could continue the scene change twice.
        bar_->exitButton(nullptr);
    }
    if (photoBar_ != nullptr) {
        photoBar_->exitAnimation(std::move(done));
    } else if (done) {
        // Without a photo bar nothing is left to wait for, so the change goes on while the button
        // bar may still be moving.
        done();
    }
}

void BasePhoto::onEnter() {
    StudioLayer::onEnter();
    // Paired with onExit, which shows the banner again, so the booth is free of it just while it
    // is on stage.
    AdsManager::getInstance()->removeAds(kAdsBanner);
}

void BasePhoto::onEnterTransitionDidFinish() {
    StudioLayer::onEnterTransitionDidFinish();
    Analytics::getInstance()->setUserProperty(AnalyticsScreenNames::kLevelKey,
                                              AnalyticsScreenNames::kCorePhoto);
}

void BasePhoto::onExit() {
    StudioLayer::onExit();
    AdsManager::getInstance()->showAds(kAdsBanner);
}
