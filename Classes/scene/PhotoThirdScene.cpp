/*
 * Sets up a photo booth with an enlarged guest, a background and a photo bar, but no standee. Each
 * entry plays a note line and schedules one more line, picked at random from two.
 */
#include "Classes/scene/PhotoThirdScene.h"

#include "Classes/SceneRegistry.h"
#include "Classes/codebase_mine/core/utils/KJAudioUtil.h"
#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "Classes/components/SceneWithLayer.h"
#include "engine/2d/actions/CallFunc.h"
#include "engine/2d/actions/DelayTime.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/armature/Armature.h"

using namespace engine;

const Vec2 PhotoThirdScene::kGuestPlace{319.75f, 56.95f};

PhotoThirdScene* PhotoThirdScene::create() {
    return engine::create<PhotoThirdScene>();
}

Scene* PhotoThirdScene::scene() {
    return sceneWithLayer(create());
}

bool PhotoThirdScene::init() {
    if (!initWithFile(kLayoutFile, 2)) {
        return false;
    }
    // The guest is optional: without a model the booth still opens with its background and bar.
    if (model_ != nullptr) {
        model_->setScale(kGuestScale);
        KJVisibleRect::setPositionAdapted(model_, kGuestPlace, kBorderDesign, kBorderDesign);
    }
    setBackground(kBackground);
    addPhotoBar(kPhotoBarFile, false);
    initNodeEvent();
    return true;
}

void PhotoThirdScene::initNodeEvent() {
    connectPhotoBar();
}

void PhotoThirdScene::nextBtnClick(Ref* sender, Widget::TouchEventType type) {
    // The result is dropped on purpose; the call is made for what it does with the release, and no
    // scene is entered.
    nextButtonReleased(sender, type);
}

void PhotoThirdScene::onEnter() {
    BasePhoto::onEnter();
    KJAudioUtil::getInstance()->playEffect(kNoteLine, false);
    // No first-entry flag guards this, so a line is scheduled on each entry, 5 seconds after the
    // note line starts. The callback captures nothing and does not depend on the scene's members.
    runAction(Sequence::create({DelayTime::create(kLineDelay), CallFunc::create([] {
                                    KJAudioUtil::getInstance()->playRandomEffect({kBoothLine, kWowLine});
                                })}));
}

namespace {
// Started by class name too (the player's --scene); no scene leads here.
[[maybe_unused]] const bool kRegistered =
    SceneRegistry::getInstance()->add("PhotoThirdScene", &PhotoThirdScene::scene);
} // namespace
