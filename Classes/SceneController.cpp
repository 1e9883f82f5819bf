/*
 * Times a loading and hands over to the scene after it. pushScene and replaceScene clear the time
 * and ad flags and schedule a check every 0.25 s. timeCheckSchedule turns the elapsed time into
 * flags, and checkGotoNext leaves once minimum time, resources and ad agree. Loading scenes and ad
 * code change the shared flags between ticks.
 */
#include "Classes/SceneController.h"

#include "Classes/LoadingScene.h"
#include "engine/2d/Director.h"
#include "engine/2d/Scheduler.h"
#include "engine/2d/TransitionFade.h"
#include "engine/2d/TransitionScene.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {

bool runningIsTransition() {
    return dynamic_cast<TransitionScene*>(Director::getInstance()->getRunningScene()) != nullptr;
}

bool runningIsLoading() {
    return dynamic_cast<LoadingScene*>(Director::getInstance()->getRunningScene()) != nullptr;
}

} // namespace

SceneController::~SceneController() {
    // The scheduled lambda holds a plain this, so a timer left behind would call into a destroyed
    // object.
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

LoadingScene* SceneController::getLoadingScene(Node* layer) {
    LoadingScene* scene = LoadingScene::create();
    if (scene) {
        scene->addLoadingLayer(layer);
    }
    return scene;
}

void SceneController::pushLoaing(Node* layer) {
    if (LoadingScene* scene = getLoadingScene(layer)) {
        pushScene(TransitionFade::create(kWhiteFadeSeconds, scene, Color3B::WHITE));
    }
}

void SceneController::replaceLoaing(Node* layer) {
    if (LoadingScene* scene = getLoadingScene(layer)) {
        replaceScene(TransitionFade::create(kWhiteFadeSeconds, scene, Color3B::WHITE));
    }
}

void SceneController::pushScene(Scene* scene) {
    if (runningIsTransition() || runningIsLoading()) {
        return;
    }
    if (!Log::check(scene != nullptr, "SceneController::pushScene without a scene")) {
        return;
    }
    // resourcesLoaded_ is left alone: LoadingScene's init has already set it while the scene was
    // built, before this call.
    minimumTimeReached_ = false;
    adShowing_ = false;
    adClosed_ = false;
    Director::getInstance()->pushScene(scene);
    startLoading();
}

void SceneController::replaceScene(Scene* scene) {
    if (!Log::check(scene != nullptr, "SceneController::replaceScene without a scene")) {
        return;
    }
    minimumTimeReached_ = false;
    adShowing_ = false;
    adClosed_ = false;
    Director::getInstance()->replaceScene(scene);
    startLoading();
}

void SceneController::startLoading() {
    Director* director = Director::getInstance();
    startTime_ = director->getClock().now();
    director->getScheduler()->schedule([this](float delta) { timeCheckSchedule(delta); }, this,
                                       kCheckInterval, Scheduler::REPEAT_FOREVER, 0.0f, false, kCheckKey);
}

bool SceneController::isChecking() const {
    return Director::getInstance()->getScheduler()->isScheduled(kCheckKey, this);
}

Scene* SceneController::getNextScene() {
    // A copy is run, so a factory that calls setNextScene does not destroy itself in mid-call.
    if (auto factory = nextScene_) {
        return factory();
    }
    return nullptr;
}

void SceneController::setNextScene(SceneFactory factory) {
    nextScene_ = std::move(factory);
}

void SceneController::timeCheckSchedule(float) {
    // Whole seconds only: the minimum passes between 1 and 2 real seconds after the start.
    const int64_t now = Director::getInstance()->getClock().now().seconds;
    // Started at 10.9 s, a tick at 12.0 s gives 12 - 10 = 2 and meets the default minimum of 2
    // after 1.1 s. The subtraction is done in integers because a float would round large second
    // counts.
    const float elapsed = static_cast<float>(now - startTime_.seconds);
    if (elapsed >= loadingMinTime_) {
        minimumTimeReached_ = true;
    }
    // At the maximum, 5 s by default, textures or an ad that never came stop holding the loading
    // up. An ad on screen blocks this branch, and the wait goes on for setAdClose(true).
    if (elapsed >= loadingMaxTime_ && !adShowing_) {
        resourcesLoaded_ = true;
        adClosed_ = true;
    }
    checkGotoNext();
}

void SceneController::checkGotoNext() {
    if (!(minimumTimeReached_ && resourcesLoaded_ && adClosed_)) {
        return;
    }
    adClosed_ = false;
    // After a refusal during a transition the timer keeps running, so later ticks can try again.
    if (gotoNextScene()) {
        Director::getInstance()->getScheduler()->unschedule(kCheckKey, this);
    }
}

bool SceneController::gotoNextScene() {
    Director* director = Director::getInstance();
    // During a fade the running scene is the transition, so the loading test below would fail and
    // the pop at the end would run instead.
    if (runningIsTransition()) {
        return false;
    }
    exitLoading();
    if (runningIsLoading()) {
        Scene* next = getNextScene();
        // A factory serves one loading; a later loading without its own goes back to the scene
        // below.
        nextScene_ = nullptr;
        if (next) {
            director->replaceScene(next);
        } else if (director->getSceneStackSize() > 1) {
            director->popScene();
        } else {
            Log::warn("SceneController", "no next scene and nothing below the loading scene: it stays");
        }
        return true;
    }
    Log::debug("SceneController", "当前场景不是LoadingScene类,直接调用popScene弹出");
    if (director->getSceneStackSize() > 1) {
        director->popScene();
    }
    return true;
}
