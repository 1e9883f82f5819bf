#include "engine/2d/TransitionScene.h"

#include "engine/2d/Director.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"

namespace engine {

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
    return engine::createWith<TransitionScene>(&TransitionScene::initWithDuration, duration, scene);
}

TransitionScene::~TransitionScene() {
    if (inScene_ != nullptr) {
        inScene_->release();
    }
    if (outScene_ != nullptr) {
        outScene_->release();
    }
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!Log::check(scene != nullptr, "TransitionScene: null incoming scene")) {
        return false;
    }
    if (!Scene::init()) {
        return false;
    }
    Scene* running = Director::getInstance()->getRunningScene();
    // A transition that has finished but not yet handed over: its incoming scene is what is on stage.
    if (auto* previous = dynamic_cast<TransitionScene*>(running);
        previous != nullptr && previous->isFinished()) {
        running = previous->getInScene();
    }
    if (!Log::check(running != scene, "TransitionScene: the incoming scene is already running")) {
        return false;
    }
    duration_ = duration < 0.0f ? 0.0f : duration;
    inScene_ = scene;
    inScene_->retain();
    outScene_ = running;
    if (outScene_ != nullptr) {
        outScene_->retain();
    }
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    // Whether the switch into this transition was a replace (clean the outgoing scene up) or a
    // push (keep it for a later pop).
    cleanupOutScene_ = Director::getInstance()->isSendCleanupToScene();
    if (outScene_ != nullptr) {
        outScene_->onExitTransitionDidStart();
    }
    inScene_->onEnter();
}

void TransitionScene::finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    RefPtr<TransitionScene> keep(this);
    inScene_->setVisible(true);
    if (outScene_ != nullptr) {
        outScene_->setVisible(true);
        if (outScene_->isRunning()) {
            outScene_->onExit();
        }
        if (cleanupOutScene_) {
            outScene_->cleanup();
        }
    }
    // The incoming scene has entered already; the Director only delivers its
    // onEnterTransitionDidFinish at the switch.
    Director::getInstance()->replaceScene(inScene_);
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (!finished_) {
        // Interrupted by another switch: neither scene stays on stage through us.
        if (outScene_ != nullptr && outScene_->isRunning()) {
            outScene_->onExit();
        }
        if (inScene_->isRunning()) {
            inScene_->onExit();
        }
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (!finished_) {
        if (outScene_ != nullptr && cleanupOutScene_) {
            outScene_->cleanup();
        }
        inScene_->cleanup();
    }
}

void TransitionScene::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    Scene* first = inSceneOnTop_ ? outScene_ : inScene_;
    Scene* second = inSceneOnTop_ ? inScene_ : outScene_;
    if (first != nullptr) {
        first->visit(renderer, transform, flags);
    }
    if (second != nullptr) {
        second->visit(renderer, transform, flags);
    }
}

} // namespace engine
