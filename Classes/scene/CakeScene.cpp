/*
 * Runs the cake scene as a loop of callbacks. A tap on the blank cake opens the chooser, a tap on
 * a choice builds the matching cake layer and hands it a finish callback, and that callback shows
 * the picture in a frame whose buttons save it, enter the table scene or reopen the chooser. The
 * chooseLayer pointer doubles as the open flag, so it must be null whenever no chooser is on
 * screen. A static initialiser at the end registers the scene by name.
 */
#include "Classes/scene/CakeScene.h"

#include "Classes/GameSounds.h"
#include "Classes/GameZOrders.h"
#include "Classes/SceneRegistry.h"
#include "Classes/codebase_mine/core/utils/KJAudioUtil.h"
#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "Classes/components/BasePhoto.h"
#include "Classes/components/GuideLayer.h"
#include "Classes/components/SceneWithLayer.h"
#include "Classes/modules/CupCake.h"
#include "Classes/modules/LollipopsCake.h"
#include "Classes/modules/MilkshakeCake.h"
#include "Classes/modules/MiniCake.h"
#include "Classes/platform/android/AnalyticsScreenNames.h"
#include "Classes/platform/android/RuntimePermissionManager.h"
#include "engine/2d/Director.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/actions/CallFunc.h"
#include "engine/2d/actions/DelayTime.h"
#include "engine/2d/actions/FadeTo.h"
#include "engine/2d/actions/RepeatForever.h"
#include "engine/2d/actions/ScaleTo.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/Helper.h"

#include <cstdio>
#include <string>

using namespace engine;

namespace {

constexpr const char* kTag = "CakeScene";
// Length of one half of a pulse: growing and shrinking take 1.5 seconds each, so a full cycle
// lasts 3 seconds.
constexpr float kPulseSeconds = 1.5f;

} // namespace

const Vec2 CakeScene::kBlankCakePlace{350.0f, 450.0f};
// The position in this array is the cake kind: entry 2 belongs to picture 3.png and to case 2 of
// createCake. Reordering or adding entries means changing the pictures and the switch as well.
const std::array<Vec2, 4> CakeScene::kChoicePlaces = {Vec2(173.98f, 691.11f), Vec2(477.0f, 693.1f),
                                                      Vec2(188.95f, 301.13f), Vec2(487.99f, 296.13f)};

CakeScene* CakeScene::create() {
    return engine::create<CakeScene>();
}

Scene* CakeScene::scene() {
    return sceneWithLayer(create());
}

BaseCake* CakeScene::createCake(int kind) {
    switch (kind) {
    case 0:
        return MiniCake::createWithFile(MiniCake::kArmatureFile);
    case 1:
        return CupCake::createWithFile(CupCake::kArmatureFile);
    case 2:
        return LollipopsCake::createWithFile(LollipopsCake::kArmatureFile);
    case 3:
        return MilkshakeCake::createWithFile(MilkshakeCake::kArmatureFile);
    default:
        return nullptr;
    }
}

bool CakeScene::init() {
    if (!initParty({GameController::kCakeScene, kBackground, kMusic, kGuideVoice,
                    AnalyticsScreenNames::kCakeDecoration})) {
        return false;
    }
    blankCake = Sprite::create(kBlankCakePicture);
    // A missing picture does not fail init; blankCake stays null, which is why the chooser methods
    // test it before use. A missing bar, further down, does fail it.
    if (Log::check(blankCake != nullptr, "CakeScene: no blank cake")) {
        KJVisibleRect::setPositionAdapted(blankCake, kBlankCakePlace);
        addToContentLayer(blankCake);
        NodeHelper::getInstance()->addNodeEvent(blankCake, [this](NodeHelper::_EventParams params) {
            if (params.isTouchEndedInSide()) {
                KJAudioUtil::getInstance()->playEffect(sounds::kButtonPlay, false);
                showChooseLayer();
            }
        });
        pulse(blankCake);
    }
    if (!addBar(kNextPicture, kNextName)) {
        return false;
    }
    addGuide(GuideLayer::kGuideCake);
    return true;
}

void CakeScene::pulse(Node* node) {
    node->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(kPulseSeconds, 1.1f), ScaleTo::create(kPulseSeconds, 0.9f)})));
}

bool CakeScene::buttonClick(Ref* sender, Widget::TouchEventType type) {
    auto* node = dynamic_cast<Node*>(sender);
    // Other touch phases arrive here too; acting on ENDED alone makes one tap enter the table
    // once.
    if (type == Widget::TouchEventType::ENDED && node != nullptr && node->getName() == kNextName) {
        KJAudioUtil::getInstance()->playEffect(sounds::kButtonCommon, false);
        GameController::getInstance()->enterScene(GameController::kTableScene, kAdsRewarded);
    }
    return true;
}

// --- The chooser -----------------------------------------------------------------------------------

void CakeScene::showChooseLayer() {
    // A further tap while the chooser is open is ignored; a second layer would overwrite the
    // pointer to the first, which could then no longer be closed.
    if (chooseLayer != nullptr) {
        return;
    }
    const Size visible = Director::getInstance()->getVisibleSize();
    chooseLayer = LayerColor::create(Color4B(0, 0, 0, 255), visible.width, visible.height);
    // A colour layer ignores its anchor point by default, and the centre position set below would
    // then place its lower left corner.
    chooseLayer->setIgnoreAnchorPointForPosition(false);
    chooseLayer->setAnchorPoint(Vec2(0.5f, 0.5f));
    KJVisibleRect::setPositionAdapted(chooseLayer, KJVisibleRect::getDesignCenter());
    // Starts transparent although the colour was made with alpha 255; the fade below brings it to
    // 160 of 255, about 63 percent.
    chooseLayer->setOpacity(0);
    addToUILayer(chooseLayer, zorder::kTop);
    NodeHelper::getInstance()->addNodeEvent(chooseLayer, [this](NodeHelper::_EventParams params) {
        if (params.isTouchEndedInSide()) {
            closeChooseLayer();
        }
    });
    std::vector<Node*> choices;
    for (std::size_t kind = 0; kind < kChoicePlaces.size(); ++kind) {
        char path[64];
        std::snprintf(path, sizeof path, kChoicePictureFormat, static_cast<int>(kind) + 1);
        Sprite* choice = Sprite::create(path);
        // A missing picture drops only its own choice. The others keep the right place and kind,
        // since both come from the loop counter and not from the number of sprites made.
        if (choice == nullptr) {
            continue;
        }
        // The name carries the zero-based kind to typeCakeClick, while the picture files count
        // from 1: kind 0 shows 1.png.
        choice->setName(std::to_string(kind));
        choice->setScale(0.0f);
        // Placed in the layer's own space, which spans the visible screen.
        choice->setPosition(KJVisibleRect::getPositionAdapted(kChoicePlaces[kind]) -
                            Director::getInstance()->getVisibleOrigin());
        chooseLayer->addChild(choice);
        NodeHelper::getInstance()->addNodeEvent(choice, [this](NodeHelper::_EventParams params) {
            if (params.isTouchEndedInSide()) {
                typeCakeClick(params.getRef<Node>());
            }
        });
        choices.push_back(choice);
    }
    // The dimming takes 0.15 seconds, then the choices, hidden at scale 0 until now, pop up to 1.1
    // and settle at 1.0 in 0.4 seconds, so pulsing starts after about 0.55 seconds. It starts from
    // a callback because an endless action cannot be a step of a sequence.
    chooseLayer->runAction(Sequence::create(
        {FadeTo::create(0.15f, kDimOpacity), CallFunc::create([this, choices] {
             for (Node* choice : choices) {
                 choice->runAction(Sequence::create({ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.2f, 1.0f),
                                                     CallFunc::create([this, choice] { pulse(choice); })}));
             }
         })}));
    // The blank cake rests while covered; closeChooseLayer starts its pulse again, so the two
    // calls belong together.
    if (blankCake != nullptr) {
        blankCake->stopAllActions();
    }
    KJAudioUtil::getInstance()->playEffect(sounds::kDown, false);
}

void CakeScene::closeChooseLayer() {
    if (chooseLayer == nullptr) {
        return;
    }
    chooseLayer->removeFromParent();
    // Without this reset showChooseLayer would take the chooser for open and refuse to show it
    // again.
    chooseLayer = nullptr;
    // Must follow the removal, since textures still held by living sprites are kept.
    TextureCache::getInstance()->removeUnusedTextures();
    if (blankCake != nullptr) {
        pulse(blankCake);
    }
}

void CakeScene::typeCakeClick(Node* choice) {
    if (choice == nullptr) {
        return;
    }
    KJAudioUtil::getInstance()->playEffect(sounds::kButtonPlay, false);
    // Turns the name back into a kind: "2" gives 2 and so a LollipopsCake. Text without digits
    // would read as 0, the MiniCake, so the names must stay numeric.
    BaseCake* cake = createCake(std::atoi(choice->getName().c_str()));
    if (Log::check(cake != nullptr, "CakeScene: no cake layer for choice " + choice->getName())) {
        // Set before the cake joins the scene, so the way back to afterMakeCake exists before the
        // player can finish.
        cake->finishCallback = [this](Sprite* picture, int stars) { afterMakeCake(picture, stars); };
        addToUILayer(cake, zorder::kTop);
    }
    // Comes last because it removes the layer that holds the tapped choice, whose name is read
    // above. It also runs when no cake could be made, which brings the player back to the blank
    // cake.
    closeChooseLayer();
}

// --- The framed picture ------------------------------------------------------------------------------

void CakeScene::afterMakeCake(Sprite* picture, int stars) {
    playEffect(kFinishedVoice, kVoiceSeconds);
    Widget* frame = PictureFrame::show(uiLayer_, kFrameFile, picture, stars, kStarSeconds,
                                       {PictureFrame::kSaveName, kNextName, kCakeName},
                                       [this](Widget* shown, Ref* sender, Widget::TouchEventType type) {
                                           onFrameButton(shown, sender, type);
                                       });
    // With no frame, or no next button in it, the pulse is skipped and the rest still works.
    if (Widget* next = frame != nullptr ? Helper::seekWidgetByName(frame, kNextName) : nullptr) {
        next->runAction(RepeatForever::create(
            Sequence::create({ScaleTo::create(kPulseSeconds, 1.1f), ScaleTo::create(kPulseSeconds, 0.9f)})));
    }
}

void CakeScene::onFrameButton(Widget* frame, Ref* sender, Widget::TouchEventType type) {
    auto* node = dynamic_cast<Node*>(sender);
    if (type != Widget::TouchEventType::ENDED || node == nullptr) {
        return;
    }
    const std::string& name = node->getName();
    if (name == PictureFrame::kSaveName) {
        // The order matters: the frame is kept first, then the answer is connected, then the
        // permission is requested. An answer that comes at once thus finds both a listener and a
        // picture to save.
        pictureFrame_.keep(frame, {PictureFrame::kSaveName, kNextName, kCakeName});
        permissionAnswer_ = RuntimePermissionManager::getInstance()->resultCallback.connect(
            [this](int requestCode, bool granted) { onPermissionGrantedResult(requestCode, granted); });
        RuntimePermissionManager::getInstance()->requestRuntimePermissions(kPermissionRequestCode,
                                                                           BasePhoto::kStoragePermission);
    } else if (name == kNextName) {
        KJAudioUtil::getInstance()->playEffect(sounds::kButtonPlay, false);
        frame->removeFromParent();
        GameController::getInstance()->enterScene(GameController::kTableScene, kAdsRewarded);
    } else if (name == kCakeName) {
        KJAudioUtil::getInstance()->playEffect(sounds::kButtonCommon, false);
        frame->removeFromParent();
        showChooseLayer();
    }
}

void CakeScene::onPermissionGrantedResult(int requestCode, bool granted) {
    // Passes the scene's own code, 3, along with the received one, so the helper can tell this
    // request from others; saving is handed over as a callback.
    PictureFrame::answerPermission(this, kTag, kPermissionRequestCode, requestCode, granted,
                                   [this] { saveImage(); });
}

void CakeScene::saveImage() {
    // Needs no arguments, as it works on the frame handed to keep when the save button was tapped.
    pictureFrame_.save();
}

namespace {
// Started by class name too (the player's --scene).
[[maybe_unused]] const bool kRegistered = SceneRegistry::getInstance()->add("CakeScene", &CakeScene::scene);
} // namespace
