#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Singleton.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class ActionManager;
class Clock;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;

// The one director of the process: the scene stack, the frame loop and the engine services.
//
// A frame (mainLoop) runs, in order:
//   1. the clock's dt for the frame (a ManualClock advances by the animation interval);
//   2. the tasks posted to MainThreadQueue;
//   3. the queued input (EventDispatcher::deliverQueuedInput);
//   4. the scheduler with dt (actions are one of its update entries, so they advance here too);
//   5. the scene switch asked for since the last frame, if any;
//   6. drawing (drawScene: the draw hook, when one is set);
//   7. the autorelease pool is cleared.
//
// Scene switches (run, replace, push, pop) change the stack at once but take effect at step 5 of
// the next frame; until then the old scene stays the running one. runWithScene too: the first
// scene becomes running (onEnter, then onEnterTransitionDidFinish) at the first frame.
// At a switch to a plain scene the outgoing scene gets onExitTransitionDidStart and onExit, and
// cleanup() when it was replaced or popped (not when it was covered by a push); the incoming one
// gets onEnter then onEnterTransitionDidFinish. A TransitionScene handles its two scenes itself.
//
// The director is never destroyed, so engine objects released at process exit are harmless.
class Director : public Singleton<Director> {
    friend class Singleton<Director>;

public:
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // --- Scene stack -----------------------------------------------------------------------
    // The first scene. With scenes already on the stack it acts as replaceScene.
    void runWithScene(Scene* scene);
    // Replaces the top scene; the old one is cleaned up at the switch.
    void replaceScene(Scene* scene);
    // Covers the top scene; it exits at the switch without cleanup.
    void pushScene(Scene* scene);
    // Uncovers the scene below, which enters again at the switch (onEnter, then
    // onEnterTransitionDidFinish); the popped scene is cleaned up. Popping the last scene is
    // logged and ignored.
    void popScene();
    // The scene on stage; null before the first frame after runWithScene. During a transition it
    // is the transition object.
    Scene* getRunningScene() const { return runningScene_.get(); }
    // The scene the next frame switches to, or null.
    Scene* getNextScene() const { return nextScene_; }
    std::size_t getSceneStackSize() const { return sceneStack_.size(); }
    // Whether the scene being switched away from is (to be) cleaned up: true after replace and pop,
    // false after push.
    bool isSendCleanupToScene() const { return sendCleanupToScene_; }
    // True while the running scene is a transition.
    bool isInTransition() const;

    // --- Frame loop ------------------------------------------------------------------------
    // One frame, as described above. Does nothing while the animation is stopped.
    void mainLoop();
    // Step 6 of a frame: calls the draw hook when there is one. The renderer helper sets the hook
    // (clear, visit the running scene with its Renderer, flush, swap).
    void drawScene();
    void setDrawHook(std::function<void()> hook) { drawHook_ = std::move(hook); }

    float getAnimationInterval() const { return animationInterval_; }
    void setAnimationInterval(float seconds);
    // Halts frame stepping: mainLoop returns at once until startAnimation.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    // Pauses the scheduler (timers and actions) while frames still run and draw.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // dt of the current (or last) frame.
    float getDeltaTime() const { return deltaTime_; }
    uint64_t getTotalFrames() const { return totalFrames_; }
    void setDisplayStats(bool display) { displayStats_ = display; }
    bool isDisplayStats() const { return displayStats_; }

    // Ends the application: calls the end hook. Without a hook, stops the animation.
    void end();
    void setEndHook(std::function<void()> hook) { endHook_ = std::move(hook); }

    // Back to a fresh state, for test isolation: pending MainThreadQueue tasks are dropped, the
    // scene stack is purged (the running scene exits and every scene is cleaned up and released),
    // every schedule and action goes, the autorelease pool is cleared, and the animation settings, paused
    // state, end hook and clock (a new ManualClock) are reset. The GL view, the renderer and the draw hook
    // are kept.
    void reset();

    // --- Views and sizes -------------------------------------------------------------------
    // Retained.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return view_.get(); }
    // The design resolution in points ((0, 0) without a view).
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // --- Services --------------------------------------------------------------------------
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
    // Null when there is no GL. Not owned: the renderer's owner sets and clears it.
    Renderer* getRenderer() const { return renderer_; }
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }

    // Frame dt and every wall-clock reading come from here.
    Clock& getClock() const { return *clock_; }
    void setClock(std::unique_ptr<Clock> clock);

private:
    Director();
    ~Director();

    void setNextScene();
    void purgeScenes();

    std::vector<RefPtr<Scene>> sceneStack_;
    RefPtr<Scene> runningScene_;
    // One of the stack's scenes, held there.
    Scene* nextScene_ = nullptr;
    bool sendCleanupToScene_ = false;

    float animationInterval_ = 1.0f / 60.0f;
    bool animating_ = true;
    bool paused_ = false;
    float deltaTime_ = 0.0f;
    uint64_t totalFrames_ = 0;
    bool displayStats_ = false;

    std::function<void()> endHook_;
    std::function<void()> drawHook_;

    RefPtr<GLView> view_;
    Renderer* renderer_ = nullptr;
    RefPtr<Scheduler> scheduler_;
    RefPtr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::unique_ptr<Clock> clock_;
};

} // namespace engine
