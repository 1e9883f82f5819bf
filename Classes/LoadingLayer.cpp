/*
 * Shows the curtain armature on the loading screen. initWithType runs the base init, which also
 * makes this layer the shared ad instance, and then loads and places the armature. onEnter starts
 * its movement, and onExit takes the armature file out again.
 */
#include "Classes/LoadingLayer.h"

#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"

using namespace engine;

LoadingLayer* LoadingLayer::createWithType(GameController::SceneType type) {
    return engine::createWith<LoadingLayer>(&LoadingLayer::initWithType, type);
}

bool LoadingLayer::initWithType(GameController::SceneType) {
    if (!LoadingLayerBase::init()) {
        return false;
    }
    ArmatureDataManager::getInstance()->addArmatureFileInfo(GameController::kCurtainFile);
    Armature* armature = Armature::create(GameController::kCurtainArmature);
    // Without its animation the loading screen still works; it only shows nothing.
    if (!Log::check(armature != nullptr, "LoadingLayer: no curtain armature")) {
        return true;
    }
    armature->setTag(GameController::kCurtainTag);
    NodeHelper::getInstance()->setBonesBlendFuncAlpha(armature);
    GameController::placeCurtain(armature);
    addChild(armature, 0);
    // A plain pointer is enough, because the layer owns the armature as its child. It stays null
    // when none could be made, which onEnter checks.
    armature_ = armature;
    return true;
}

void LoadingLayer::onEnter() {
    LoadingLayerBase::onEnter();
    if (armature_) {
        armature_->getAnimation()->play(kCurtainInMovement);
    }
}

void LoadingLayer::onExit() {
    ArmatureDataManager::getInstance()->removeArmatureFileInfo(GameController::kCurtainFile);
    LoadingLayerBase::onExit();
}
