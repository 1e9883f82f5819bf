/*
 * Builds the second photo booth, where the standee has a fixed picture and is there from the
 * start. Setup follows the order guest, background, standee, photo bar, then the bar's callbacks
 * and the guide. Entering starts the music and a note line, and a first entry adds a guide line
 * through an action. The next button leads to the cake scene.
 */
#include "Classes/scene/PhotoSecondScene.h"

#include "Classes/GameController.h"
#include "Classes/SceneRegistry.h"
#include "Classes/codebase_mine/core/utils/KJAudioUtil.h"
#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "Classes/components/GuideLayer.h"
#include "Classes/components/SceneWithLayer.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/actions/CallFunc.h"
#include "engine/2d/actions/DelayTime.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/armature/Armature.h"

using namespace engine;

const Vec2 PhotoSecondScene::kGuestPlace{194.77f, 450.96f};
const Vec2 PhotoSecondScene::kStandeePlace{449.22f, 421.9f};

PhotoSecondScene* PhotoSecondScene::create() {
    return engine::create<PhotoSecondScene>();
}

Scene* PhotoSecondScene::scene() {
    return sceneWithLayer(create());
}

bool PhotoSecondScene::init() {
    if (!initWithFile(kLayoutFile, 1)) {
        return false;
    }
    // The map shows the garden door's row when the player comes back from here.
    GameController::getInstance()->setCurrentSceneType(GameController::kPhotoSecondScene);
    if (model_ != nullptr) {
        KJVisibleRect::setPositionAdapted(model_, kGuestPlace, kBorderDesign, kBorderDesign);
    }
    setBackground(kBackground);
    standee_ = Sprite::create(kStandeePicture);
    addStandee(standee_, kStandeePlace);
    addPhotoBar(kPhotoBarFile, false);
    // Has to follow addPhotoBar, since it connects the bar made there.
    initNodeEvent();
    addGuide(GuideLayer::kGuidePhotoSecond);
    return true;
}

void PhotoSecondScene::initNodeEvent() {
    connectPhotoBar();
}

void PhotoSecondScene::nextBtnClick(Ref* sender, Widget::TouchEventType type) {
    if (nextButtonReleased(sender, type)) {
        GameController::getInstance()->enterScene(GameController::kCakeScene, kAdsRewarded);
    }
}

void PhotoSecondScene::onEnter() {
    BasePhoto::onEnter();
    KJAudioUtil* audio = KJAudioUtil::getInstance();
    audio->playBackGroundMusic(kMusic);
    audio->playEffect(kNoteLine, false);
    // The zero delay moves the check out of onEnter to a later action step, after the note line
    // has been started. The flag is cleared only when the callback runs, so if the scene is left
    // before that, the guide line is still due on the next entry. The action runs on this node,
    // which is why the callback can use this.
    runAction(Sequence::create({DelayTime::create(0.0f), CallFunc::create([this] {
                                    if (firstEnter_) {
                                        firstEnter_ = false;
                                        KJAudioUtil::getInstance()->playEffect(kGuideLine, false);
                                    }
                                })}));
}

namespace {
// Started by class name too (the player's --scene).
[[maybe_unused]] const bool kRegistered =
    SceneRegistry::getInstance()->add("PhotoSecondScene", &PhotoSecondScene::scene);
} // namespace
