/*
 * Builds the first photo booth and moves its standee. Setup places the guest, adds a standee
 * sprite without a picture, and then connects the photo bar, whose model check boxes report to
 * modelClick. That method swaps the sprite's texture and slides it in from the right edge or out
 * past it. A static flag, shared by all instances, limits how often the standee's voice line
 * plays; a timed action or the destructor sets it again. The next button leads on to the second
 * booth.
 */
#include "Classes/scene/PhotoScene.h"

#include "Classes/GameController.h"
#include "Classes/GameSounds.h"
#include "Classes/SceneRegistry.h"
#include "Classes/codebase_mine/core/utils/KJAudioUtil.h"
#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "Classes/components/GuideLayer.h"
#include "Classes/components/PhotoUILayer.h"
#include "Classes/components/SceneWithLayer.h"
#include "engine/2d/Director.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/actions/CallFunc.h"
#include "engine/2d/actions/DelayTime.h"
#include "engine/2d/actions/EaseElasticOut.h"
#include "engine/2d/actions/MoveTo.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "engine/ui/CheckBox.h"

#include <cstdio>

using namespace engine;

const Vec2 PhotoScene::kGuestPlace{240.93f, 478.64f};
const Vec2 PhotoScene::kStandeePlace{408.92f, 459.41f};
bool PhotoScene::_standeeLineReady = true;

PhotoScene* PhotoScene::create() {
    return engine::create<PhotoScene>();
}

Scene* PhotoScene::scene() {
    return sceneWithLayer(create());
}

PhotoScene::~PhotoScene() {
    // A line cut short by leaving must not stay silenced for the rest of the run.
    _standeeLineReady = true;
}

bool PhotoScene::init() {
    if (!initWithFile(kLayoutFile, 0)) {
        return false;
    }
    GameController::getInstance()->setCurrentSceneType(GameController::kPhotoScene);
    setBackground(kBackground);
    if (model_ != nullptr) {
        KJVisibleRect::setPositionAdapted(model_, kGuestPlace, kBorderDesign, kBorderDesign);
    }
    // No picture until a boy is chosen: nothing to see or touch.
    standee_ = Sprite::create();
    addStandee(standee_, kStandeePlace);
    addPhotoBar(kPhotoBarFile, true);
    // Comes after addPhotoBar because the callbacks are attached to the bar, which has to exist by
    // then.
    initNodeEvent();
    addGuide(GuideLayer::kGuidePhoto);
    return true;
}

void PhotoScene::initNodeEvent() {
    connectPhotoBar();
    if (photoBar_ != nullptr) {
        // The lambda holds a plain this, so the bar must not call it after the scene is gone.
        photoBar_->modelCallback = [this](Ref* sender, Widget::TouchEventType type) {
            modelClick(sender, type);
        };
    }
}

void PhotoScene::modelClick(Ref* sender, Widget::TouchEventType type) {
    auto* box = dynamic_cast<CheckBox*>(sender);
    if (type != Widget::TouchEventType::ENDED || box == nullptr || standee_ == nullptr) {
        return;
    }
    KJAudioUtil* audio = KJAudioUtil::getInstance();
    // The gap limits only the voice, not the boy. With the 8 second gap, taps at 0, 3 and 9
    // seconds all move a standee, but the line plays at 0 and 9 only.
    if (_standeeLineReady) {
        _standeeLineReady = false;
        audio->playEffect(kStandeeLine, false);
        runAction(Sequence::create(
            {DelayTime::create(kStandeeLineGap), CallFunc::create([] { _standeeLineReady = true; })}));
    }
    const std::string& name = box->getName();
    // Only the last character counts: a name ending in 2 gives '2' - '0' = 2. An empty name gives
    // -1, and a final 0 gives 0; both fail the check below, so no picture path is built from them.
    const int n = name.empty() ? -1 : name.back() - '0';
    if (!Log::check(n >= 1 && n <= PhotoUILayer::kModelCount, "PhotoScene: no boy for " + name)) {
        return;
    }
    char picture[64];
    std::snprintf(picture, sizeof picture, kStandeeFormat, n);
    standee_->setVisible(false);
    standee_->setTexture(picture);

    // Measured after setTexture, so the width belongs to the new picture. For a centred sprite 200
    // wide on a 640 wide view this is 640 + 100 = 740, which puts its left edge just at the
    // screen's right edge.
    const float beyondRight =
        Director::getInstance()->getVisibleSize().width + standee_->getContentSize().width / 2;
    Vec2 target;
    // The box still shows its state from before this release, so not selected means the boy is
    // being chosen now and has to come in.
    if (!box->isSelected()) {
        KJVisibleRect::setPosition(standee_, Vec2(beyondRight, kStandeePlace.y), kBorderDesign,
                                   kBorderDesign);
        target = KJVisibleRect::getPositionAdapted(kStandeePlace, kBorderDesign, kBorderDesign);
        audio->playEffect(kStandeeInSound, false);
    } else {
        KJVisibleRect::setPosition(standee_, kStandeePlace, kBorderDesign, kBorderDesign);
        // The elastic ease swings around its target before it settles. Aiming 200 units further
        // out leaves room for that swing beyond the screen edge.
        target = KJVisibleRect::getPositionAdapted(Vec2(beyondRight + kStandeeOut, kStandeePlace.y),
                                                   kBorderDesign, kBorderDesign);
        audio->playEffect(sounds::kDown, false);
    }
    standee_->setVisible(true);
    standee_->runAction(EaseElasticOut::create(MoveTo::create(kStandeeSeconds, target)));
}

void PhotoScene::nextBtnClick(Ref* sender, Widget::TouchEventType type) {
    if (nextButtonReleased(sender, type)) {
        GameController::getInstance()->enterScene(GameController::kPhotoSecondScene, kAdsRewarded);
    }
}

void PhotoScene::onEnter() {
    BasePhoto::onEnter();
    KJAudioUtil::getInstance()->playBackGroundMusic(kMusic);
    // The music starts on each entry, but the guide line plays once per scene object.
    if (firstEnter_) {
        firstEnter_ = false;
        KJAudioUtil::getInstance()->playEffect(kGuideLine, false);
    }
}

namespace {
// Started by class name too (the player's --scene).
[[maybe_unused]] const bool kRegistered = SceneRegistry::getInstance()->add("PhotoScene", &PhotoScene::scene);
} // namespace
