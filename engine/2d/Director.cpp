#include "engine/2d/Director.h"

#include "engine/2d/ActionManager.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Scheduler.h"
#include "engine/2d/TransitionScene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/GLView.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/RefPtr.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
constexpr const char* TAG = "Director";
constexpr float DEFAULT_ANIMATION_INTERVAL = 1.0f / 60.0f;
} // namespace

Director::Director()
    : scheduler_(RefPtr<Scheduler>::adopt(new Scheduler)),
      actionManager_(RefPtr<ActionManager>::adopt(new ActionManager)),
      eventDispatcher_(std::make_unique<EventDispatcher>()), clock_(std::make_unique<ManualClock>()) {
    ActionManager* actions = actionManager_.get();
    scheduler_->scheduleUpdate(actions, Scheduler::PRIORITY_SYSTEM, false,
                               [actions](float dt) { actions->update(dt); });
}

Director::~Director() {
    purgeScenes();
    scheduler_->unscheduleUpdate(actionManager_.get());
}

// --- Scene stack ----------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!Log::check(scene != nullptr, "runWithScene: null scene")) {
        return;
    }
    if (!sceneStack_.empty()) {
        Log::warn(TAG, "runWithScene with a scene already running; replacing it");
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!Log::check(scene != nullptr, "replaceScene: null scene")) {
        return;
    }
    if (sceneStack_.empty()) {
        pushScene(scene);
        return;
    }
    if (scene == sceneStack_.back()) {
        return;
    }
    sceneStack_.back() = scene;
    nextScene_ = scene;
    sendCleanupToScene_ = true;
}

void Director::pushScene(Scene* scene) {
    if (!Log::check(scene != nullptr, "pushScene: null scene")) {
        return;
    }
    sceneStack_.emplace_back(scene);
    nextScene_ = scene;
    sendCleanupToScene_ = false;
}

void Director::popScene() {
    if (sceneStack_.size() <= 1) {
        Log::warn(TAG, "popScene: the last scene is never popped");
        return;
    }
    sceneStack_.pop_back();
    nextScene_ = sceneStack_.back().get();
    sendCleanupToScene_ = true;
}

bool Director::isInTransition() const {
    return dynamic_cast<TransitionScene*>(runningScene_.get()) != nullptr;
}

void Director::setNextScene() {
    // Both scenes stay alive through the callbacks below, whatever the stack does meanwhile.
    RefPtr<Scene> next(nextScene_);
    RefPtr<Scene> previous = runningScene_;
    nextScene_ = nullptr;

    auto* runningTransition = dynamic_cast<TransitionScene*>(previous.get());
    const bool runningIsTransition = runningTransition != nullptr;
    const bool nextIsTransition = dynamic_cast<TransitionScene*>(next.get()) != nullptr;

    // A transition takes over the outgoing scene itself (it exits when the transition finishes);
    // a finished transition replaced by another one has handed its scene over and just leaves.
    if (previous && (!nextIsTransition || (runningIsTransition && runningTransition->isFinished()))) {
        previous->onExitTransitionDidStart();
        previous->onExit();
        if (sendCleanupToScene_) {
            previous->cleanup();
        }
    }

    runningScene_ = next;

    if (nextIsTransition) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    } else if (runningIsTransition && next.get() == runningTransition->getInScene()) {
        // The incoming scene of a transition entered with it; it only hears that the transition is over.
        next->onEnterTransitionDidFinish();
    } else {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

void Director::purgeScenes() {
    nextScene_ = nullptr;
    // The taken stack keeps every scene alive until all of them have exited and been cleaned up.
    std::vector<RefPtr<Scene>> scenes;
    scenes.swap(sceneStack_);
    RefPtr<Scene> running = std::exchange(runningScene_, nullptr);
    // The running scene is usually on the stack too: take it once.
    if (running && std::find(scenes.begin(), scenes.end(), running) == scenes.end()) {
        scenes.push_back(running);
    }
    for (const auto& scene : scenes) {
        if (scene->isRunning()) {
            scene->onExitTransitionDidStart();
            scene->onExit();
        }
        scene->cleanup();
    }
}

// --- Frame loop -----------------------------------------------------------------------------------

void Director::mainLoop() {
    if (!animating_) {
        return;
    }
    deltaTime_ = clock_->beginFrame(animationInterval_);
    MainThreadQueue::instance().drain();
    eventDispatcher_->deliverQueuedInput();
    if (!paused_) {
        scheduler_->update(deltaTime_);
    }
    if (nextScene_ != nullptr) {
        setNextScene();
    }
    drawScene();
    AutoreleasePool::getInstance()->clear();
    ++totalFrames_;
}

// Drawing is the renderer's: it installs the hook that clears, visits the running scene with its
// Renderer, flushes and swaps.
void Director::drawScene() {
    if (drawHook_) {
        drawHook_();
    }
}

void Director::setAnimationInterval(float seconds) {
    if (!Log::check(seconds > 0.0f, "setAnimationInterval: the interval must be positive")) {
        return;
    }
    animationInterval_ = seconds;
}

void Director::stopAnimation() {
    animating_ = false;
}

void Director::startAnimation() {
    animating_ = true;
}

void Director::pause() {
    paused_ = true;
}

void Director::resume() {
    paused_ = false;
}

void Director::end() {
    if (endHook_) {
        // A copy: the hook may replace itself.
        const auto hook = endHook_;
        hook();
        return;
    }
    Log::info(TAG, "end: no end hook; stopping the animation");
    stopAnimation();
}

void Director::reset() {
    // Tasks left by the previous test must not run in the next one.
    MainThreadQueue::instance().clear();
    purgeScenes();
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    scheduler_->setTimeScale(1.0f);
    AutoreleasePool::getInstance()->clear();
    // Clearing the pool may have destroyed nodes that scheduled or ran something on the way out.
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    sendCleanupToScene_ = false;
    animationInterval_ = DEFAULT_ANIMATION_INTERVAL;
    animating_ = true;
    paused_ = false;
    deltaTime_ = 0.0f;
    totalFrames_ = 0;
    displayStats_ = false;
    endHook_ = nullptr;
    clock_ = std::make_unique<ManualClock>();
}

// --- Views and sizes ------------------------------------------------------------------------------

void Director::setOpenGLView(GLView* view) {
    view_ = view;
}

Size Director::getWinSize() const {
    return view_ != nullptr ? view_->getDesignResolutionSize() : Size::ZERO;
}

Size Director::getWinSizeInPixels() const {
    if (view_ == nullptr) {
        return Size::ZERO;
    }
    const Size design = view_->getDesignResolutionSize();
    return {design.width * view_->getScaleX(), design.height * view_->getScaleY()};
}

Size Director::getVisibleSize() const {
    return view_ != nullptr ? view_->getVisibleSize() : Size::ZERO;
}

Vec2 Director::getVisibleOrigin() const {
    return view_ != nullptr ? view_->getVisibleOrigin() : Vec2::ZERO;
}

void Director::setClock(std::unique_ptr<Clock> clock) {
    if (!Log::check(clock != nullptr, "setClock: null clock")) {
        return;
    }
    clock_ = std::move(clock);
}

} // namespace engine
