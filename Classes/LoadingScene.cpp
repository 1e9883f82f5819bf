#include "Classes/LoadingScene.h"

#include "Classes/SceneController.h"
#include "engine/base/Create.h"
#include "engine/renderer/TextureCache.h"

using namespace engine;

LoadingScene* LoadingScene::create() {
    return engine::create<LoadingScene>();
}

LoadingScene::~LoadingScene() {
    *alive_ = false;
}

bool LoadingScene::init() {
    if (!Scene::init()) {
        return false;
    }
    SceneController::getInstance()->loadingComplete();
    return true;
}

void LoadingScene::addLoadingLayer(Node* node) {
    if (node && !node->getParent()) {
        addChild(node);
    }
}

void LoadingScene::loadRes(const std::string& path) {
    if (!textureLoadingStarted_) {
        textureLoadingStarted_ = true;
        SceneController::getInstance()->resLoading();
    }
    ++loadsRequested_;
    std::weak_ptr<bool> alive = alive_;
    TextureCache::getInstance()->addImageAsync(path, [this, alive](Texture2D* texture) {
        if (auto living = alive.lock(); living && *living) {
            loadCallback(texture);
        }
    });
}

void LoadingScene::loadCallback(Texture2D*) {
    ++loadsFinished_;
    if (loadsFinished_ >= loadsRequested_) {
        SceneController::getInstance()->loadingComplete();
    }
}

void LoadingScene::onEnterTransitionDidFinish() {
    Scene::onEnterTransitionDidFinish();
    TextureCache::getInstance()->removeUnusedTextures();
}
