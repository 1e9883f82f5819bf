/*
 * Builds the scene shown during a loading and tells SceneController whether its resources are
 * ready. The scene starts out as ready; the first loadRes call withdraws that, and loadCallback
 * restores it once the finished count has caught up with the requested one. A loading that
 * requests no texture is therefore ready from init on.
 */
#include "Classes/LoadingScene.h"

#include "Classes/SceneController.h"
#include "engine/base/Create.h"
#include "engine/base/WeakRef.h"
#include "engine/renderer/TextureCache.h"

using namespace engine;

LoadingScene* LoadingScene::create() {
    return engine::create<LoadingScene>();
}

LoadingScene::~LoadingScene() = default;

bool LoadingScene::init() {
    if (!Scene::init()) {
        return false;
    }
    SceneController::getInstance()->loadingComplete();
    return true;
}

void LoadingScene::addLoadingLayer(Node* node) {
    // A null node is skipped, so the scene can also come up without a layer.
    if (node && !node->getParent()) {
        addChild(node);
    }
}

void LoadingScene::loadRes(const std::string& path) {
    if (!textureLoadingStarted_) {
        textureLoadingStarted_ = true;
        SceneController::getInstance()->resLoading();
    }
    // Counted before the request goes out, so a callback that ran at once would find 1 finished of
    // 1 requested.
    ++loadsRequested_;
    // A load finishing after the scene is gone does nothing.
    TextureCache::getInstance()->addImageAsync(path,
                                               [self = WeakRef<LoadingScene>(this)](Texture2D* texture) {
                                                   if (LoadingScene* scene = self.get()) {
                                                       scene->loadCallback(texture);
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
