/*
 * Drives the Director frame by frame and compares what happened, in order, with an expected log.
 * Scenes and tracked objects append to a log owned by the test fixture, and tests usually clear it
 * just before the step they measure. Scene changes are asked for first and carried out by a later
 * call to frames, so requests, frames and checks alternate. The later tests put transitions on
 * stage, where two scenes are live together and their exit and enter callbacks interleave. Timers
 * run before the scene switch within a frame, which explains many of the expected tick counts.
 */
#include "EngineFixture.h"

#include "engine/2d/Action.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/EventListenerKeyboard.h"
#include "engine/2d/Layer.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Scheduler.h"
#include "engine/2d/TransitionFade.h"
#include "engine/2d/TransitionScene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace engine {
namespace {

using test::EngineFixture;
using Log = std::vector<std::string>;

// A scene that records its stage callbacks and its cleanup, and whether it still exists.
class RecordingScene : public Scene {
public:
    // The result belongs to the autorelease pool, so a caller that needs it beyond the Director's
    // use must hold a RefPtr. The init call runs while log_ is still null, so it must not reach
    // the recording callbacks.
    static RecordingScene* create(std::string name, Log* log) {
        auto* scene = new RecordingScene;
        scene->init();
        scene->name_ = std::move(name);
        scene->log_ = log;
        scene->autorelease();
        return scene;
    }
    // Writes through log_, so the log has to outlive the scene.
    ~RecordingScene() override { log_->push_back(name_ + ".destroyed"); }
    // Like the other callbacks here, it logs before calling the base class, so the scene's own
    // entry precedes whatever the base call sets off.
    void onEnter() override {
        log_->push_back(name_ + ".enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        log_->push_back(name_ + ".finish");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        log_->push_back(name_ + ".exitStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        log_->push_back(name_ + ".exit");
        Scene::onExit();
    }
    void cleanup() override {
        log_->push_back(name_ + ".cleanup");
        Scene::cleanup();
    }

private:
    std::string name_;
    Log* log_ = nullptr;
};

// Logs its bare name on destruction, which makes the moment the autorelease pool lets go of it
// visible in the log.
class Tracked : public Ref {
public:
    Tracked(Log* log, std::string name) : log_(log), name_(std::move(name)) {}
    ~Tracked() override { log_->push_back(name_); }

private:
    Log* log_;
    std::string name_;
};

class DirectorTest : public EngineFixture {
protected:
    // Starts a scene and runs the frame that puts it on stage.
    RecordingScene* start(const std::string& name) {
        // The returned pointer is borrowed. A test that reads the scene after it has left the
        // stage takes its own RefPtr first. On return the log already holds the scene's enter and
        // finish entries.
        auto* scene = RecordingScene::create(name, &log);
        director->runWithScene(scene);
        frames(1);
        return scene;
    }

    // Scenes keep a raw pointer to this log and write to it even while being destroyed. As a
    // member of the derived class it goes away before the members of EngineFixture.
    Log log;
};

TEST_F(DirectorTest, AFrameRunsTasksSchedulerSwitchDrawThenPool) {
    start("first");
    log.clear();
    auto* second = RecordingScene::create("second", &log);
    // Each stage of the frame gets one probe: a posted task, a queued key, a timer, the draw hook
    // and a pooled object. The order of setting them up here has no bearing on the order expected
    // below.
    MainThreadQueue::instance().post([&] { log.push_back("task"); });
    EventDispatcher* dispatcher = director->getEventDispatcher();
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](int, Event*) { log.push_back("input"); };
    dispatcher->addEventListenerWithFixedPriority(keys, 1);
    dispatcher->queueKey(4, true);
    director->getScheduler()->schedule(
        [&](float) {
            log.push_back("timer");
            // Autoreleased during the frame: released at its end, after drawing.
            (new Tracked(&log, "pool"))->autorelease();
        },
        this, 0.0f, 0, 0.0f, false, "once");
    director->setDrawHook([&] { log.push_back("draw"); });
    director->replaceScene(second);
    frames(1);
    // The hook and the key listener capture this test's state, so both are taken off the shared
    // Director before the test ends.
    director->setDrawHook(nullptr);
    dispatcher->removeEventListener(keys);
    // The old scene, released by the stack, dies when the switch is over.
    EXPECT_EQ(log, (Log{"task", "input", "timer", "first.exitStart", "first.exit", "first.cleanup",
                        "second.enter", "second.finish", "first.destroyed", "draw", "pool"}));
}

TEST_F(DirectorTest, SwitchesTakeEffectAtTheNextFrame) {
    // Does not use start(), because the state between the request and the frame is what is checked
    // here.
    auto* first = RecordingScene::create("first", &log);
    director->runWithScene(first);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_TRUE(log.empty());
    frames(1);
    EXPECT_EQ(director->getRunningScene(), first);
    EXPECT_EQ(log, (Log{"first.enter", "first.finish"}));

    // Asked for during a frame (here from a timer), the switch waits for the next frame's switch
    // point; the old scene stays on stage meanwhile.
    auto* second = RecordingScene::create("second", &log);
    // The lambdas below hold a raw pointer, so this reference keeps the scene alive independently
    // of the pool.
    RefPtr<RecordingScene> keepSecond(second);
    Scene* runningInTimer = nullptr;
    director->getScheduler()->schedule(
        [&](float) {
            director->replaceScene(second);
            runningInTimer = director->getRunningScene();
        },
        this, 0.0f, 0, 0.0f, false, "switch");
    log.clear();
    // Keyed by the address of log, so it stays separate from the timer keyed by this and can be
    // unscheduled on its own.
    director->getScheduler()->scheduleUpdate(&log, 0, false, [&](float) {
        if (director->getRunningScene() == second) {
            log.push_back("update sees second");
        }
    });
    frames(1);
    // The timer still saw the first scene, while the same frame ended with the second one running,
    // because switching comes after the timers.
    EXPECT_EQ(runningInTimer, first);
    EXPECT_EQ(director->getRunningScene(), second);
    frames(1);
    // In the previous frame the update ran ahead of the switch and logged nothing, so this is the
    // first frame in which it meets the second scene.
    EXPECT_EQ(log.back(), "update sees second");
    director->getScheduler()->unscheduleUpdate(&log);
}

TEST_F(DirectorTest, PushExitsWithoutCleanupAndPopEntersAgain) {
    auto* base = start("base");
    RefPtr<Scene> keep(base);
    int ticks = 0;
    base->schedule([&](float) { ++ticks; }, "tick");
    frames(1);
    EXPECT_EQ(ticks, 1);

    log.clear();
    director->pushScene(RecordingScene::create("loading", &log));
    frames(1);
    EXPECT_EQ(log, (Log{"base.exitStart", "base.exit", "loading.enter", "loading.finish"}));
    // The covered scene stays on the stack beneath the new one, which makes two.
    EXPECT_EQ(director->getSceneStackSize(), 2u);
    EXPECT_FALSE(director->isSendCleanupToScene());
    frames(3);
    EXPECT_EQ(ticks, 2); // paused while covered (it ran in the frame of the push)

    log.clear();
    director->popScene();
    // The flag changes as soon as the pop is requested, before any frame acts on it.
    EXPECT_TRUE(director->isSendCleanupToScene());
    frames(1);
    EXPECT_EQ(log, (Log{"loading.exitStart", "loading.exit", "loading.cleanup", "base.enter", "base.finish",
                        "loading.destroyed"}));
    EXPECT_EQ(director->getRunningScene(), base);
    // Timers of the popping frame run while base is still paused, so the count stays at 2 and
    // moves to 3 one frame later.
    EXPECT_EQ(ticks, 2);
    frames(1);
    EXPECT_EQ(ticks, 3); // schedules kept: nothing was cleaned up

    // Popping the last scene is refused: it stays on stage.
    log.clear();
    director->popScene();
    frames(1);
    EXPECT_EQ(director->getRunningScene(), base);
    EXPECT_TRUE(log.empty());
}

TEST_F(DirectorTest, ReplaceCleansTheOldSceneUp) {
    auto* old = start("old");
    // Keeps the replaced scene alive so that its schedules and running state can be read after the
    // cleanup.
    RefPtr<Scene> keep(old);
    int ticks = 0;
    int steps = 0;
    old->schedule([&](float) { ++ticks; }, "tick");
    // Counts one step per frame. With a duration of 100 seconds it cannot run out within the four
    // frames of this test, so if the count stops, the cleanup stopped it.
    struct Counting : ActionInterval {
        int* steps = nullptr;
        void update(float) override { ++*steps; }
        Counting* clone() const override { return nullptr; }
        Counting* reverse() const override { return nullptr; }
    };
    auto* action = new Counting;
    action->initWithDuration(100.0f);
    action->steps = &steps;
    Node* child = Node::create();
    old->addChild(child);
    child->runAction(action);
    // Gives up the reference from new; the running action lives on through the one taken by
    // runAction.
    action->release();
    frames(1);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(steps, 1);

    director->replaceScene(Scene::create());
    frames(3);
    // The first of the three frames still runs the old scene's timer and action before switching,
    // which takes both counts from 1 to 2. The other two frames add nothing.
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(old->isScheduled("tick"));
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(old->isRunning());
}

TEST_F(DirectorTest, StopAnimationHaltsFramesAndStartResumes) {
    start("scene");
    int ticks = 0;
    director->getScheduler()->schedule([&](float) { ++ticks; }, this, 0.0f, false, "tick");
    int drawn = 0;
    director->setDrawHook([&] { ++drawn; });
    frames(2);
    const uint64_t framesBefore = director->getTotalFrames();
    const double timeBefore = elapsed();

    director->stopAnimation();
    EXPECT_FALSE(director->isAnimating());
    bool taskRan = false;
    // Posted while stopped, the task waits in the queue and runs in the first frame after the
    // restart.
    MainThreadQueue::instance().post([&] { taskRan = true; });
    frames(10);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(drawn, 2);
    // A stopped Director skips the whole frame: neither the frame count nor the clock moves, so
    // the pause does not show up as elapsed time.
    EXPECT_EQ(director->getTotalFrames(), framesBefore);
    EXPECT_EQ(elapsed(), timeBefore);
    EXPECT_FALSE(taskRan);

    director->startAnimation();
    frames(1);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(taskRan);
    director->setDrawHook(nullptr);
}

TEST_F(DirectorTest, ClockIntervalSizesAndEndHook) {
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 1.0f / 60.0f);
    director->setAnimationInterval(0.5f);
    frames(4);
    // The manual clock advances by one animation interval per frame: 4 x 0.5 = 2 seconds.
    EXPECT_DOUBLE_EQ(elapsed(), 2.0);
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.5f);
    EXPECT_EQ(director->getClock().now().seconds, ManualClock::MANUAL_EPOCH_SECONDS + 2);

    RefPtr<NullGLView> view(NullGLView::create("My Game", 640, 1136));
    // NO_BORDER takes the larger scale, here 1136 / 960 = 1.183 against 640 / 640 = 1. The visible
    // width is then 640 / 1.183, about 540.8, and the cropped 99.2 is split evenly, giving an x
    // origin of about 49.6. The height fits exactly, so y is 0.
    view->setDesignResolutionSize(640, 960, ResolutionPolicy::NO_BORDER);
    director->setOpenGLView(view.get());
    EXPECT_EQ(director->getWinSize(), (Size{640, 960}));
    EXPECT_NEAR(director->getVisibleSize().width, 640 * 960 / 1136.0f, 1e-3f);
    EXPECT_NEAR(director->getVisibleOrigin().x, (640 - 640 * 960 / 1136.0f) / 2, 1e-3f);
    EXPECT_NEAR(director->getVisibleOrigin().y, 0.0f, 1e-3f);

    int ends = 0;
    director->setEndHook([&] { ++ends; });
    director->end();
    // With a hook set, end() calls it and leaves the frames running.
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(director->isAnimating());
    // Without a hook, ending stops the frames.
    director->setEndHook(nullptr);
    director->end();
    EXPECT_FALSE(director->isAnimating());
}

TEST_F(DirectorTest, ResetPurgesScenesSchedulesActionsAndPool) {
    start("scene");
    int ticks = 0;
    director->getScheduler()->schedule([&](float) { ++ticks; }, this, 0.0f, false, "tick");
    (new Tracked(&log, "pooled"))->autorelease();
    // Interval and animation state are moved off their defaults so that the checks below can tell
    // that reset restores them.
    director->setAnimationInterval(0.1f);
    director->stopAnimation();
    log.clear();
    director->reset();
    // The scene goes through its full exit and cleanup and is destroyed before the pool is
    // emptied.
    EXPECT_EQ(log, (Log{"scene.exitStart", "scene.exit", "scene.cleanup", "scene.destroyed", "pooled"}));
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getSceneStackSize(), 0u);
    EXPECT_EQ(AutoreleasePool::getInstance()->size(), 0u);
    EXPECT_TRUE(director->isAnimating());
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 1.0f / 60.0f);
    EXPECT_EQ(elapsed(), 0.0);
    frames(2);
    EXPECT_EQ(ticks, 0);
    // Actions still run after a reset.
    RefPtr<Node> node(Node::create());
    // The node belongs to no scene, so it is entered by hand: actions of a node that is not
    // running stay paused. The onExit at the end is the counterpart.
    node->onEnter();
    struct Flag : ActionInstant {
        bool* ran = nullptr;
        void update(float) override { *ran = true; }
        Flag* clone() const override { return nullptr; }
        Flag* reverse() const override { return nullptr; }
    };
    bool ran = false;
    auto* flag = new Flag;
    flag->ran = &ran;
    node->runAction(flag);
    flag->release();
    frames(1);
    EXPECT_TRUE(ran);
    node->onExit();
}

// --- Transitions ----------------------------------------------------------------------------------

TEST_F(DirectorTest, TransitionInitNeedsAnIncomingScene) {
    // Creation fails with null when there is no incoming scene, so callers have to check the
    // result.
    EXPECT_EQ(TransitionScene::create(0.5f, nullptr), nullptr);
    EXPECT_EQ(TransitionFade::create(0.0f, nullptr), nullptr);
    auto* fade = TransitionFade::create(0.5f, Scene::create(), Color3B::WHITE);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getFadeColor(), Color3B::WHITE);
    EXPECT_NE(typeid(*fade), typeid(TransitionScene));
    // Casting to Scene first makes this a genuine run-time check, as code holding a plain Scene
    // pointer would do it.
    EXPECT_NE(dynamic_cast<TransitionScene*>(static_cast<Scene*>(fade)), nullptr);
}

TEST_F(DirectorTest, ZeroSecondFadeRunsThroughTheTransitionObject) {
    auto* out = start("out");
    int outTicks = 0;
    out->schedule([&](float) { ++outTicks; }, "tick");
    auto* in = RecordingScene::create("in", &log);
    auto* fade = TransitionFade::create(0.0f, in);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getInScene(), in);
    // The outgoing scene is not passed in; the fade picks it up from the Director when it is
    // created, so out must already be on stage.
    EXPECT_EQ(fade->getOutScene(), out);
    log.clear();
    director->replaceScene(fade);

    // Frame 1: the transition takes the stage and enters the incoming scene.
    frames(1);
    EXPECT_EQ(director->getRunningScene(), fade);
    EXPECT_TRUE(director->isInTransition());
    // Each scene gets half of its callbacks here: out has begun to exit and in has entered. The
    // other halves, out.exit and in.finish, come when the fade finishes.
    EXPECT_EQ(log, (Log{"out.exitStart", "in.enter"}));
    // Its scenes are fields, not children.
    for (Node* child : fade->getChildren()) {
        EXPECT_NE(child, in);
        EXPECT_NE(child, out);
    }
    EXPECT_EQ(in->getParent(), nullptr);
    EXPECT_EQ(out->getParent(), nullptr);
    EXPECT_NE(fade->getFadeLayer(), nullptr);

    // Frame 2: its action finishes it; the outgoing scene exits and is cleaned up, and the
    // incoming one becomes the running scene without entering again.
    log.clear();
    // Taken once the fade is on stage. From here on out gets no more ticks, not even in the frame
    // that finishes the fade.
    const int ticksBefore = outTicks;
    frames(1);
    EXPECT_EQ(director->getRunningScene(), in);
    EXPECT_FALSE(director->isInTransition());
    EXPECT_EQ(log, (Log{"out.exit", "out.cleanup", "in.finish", "out.destroyed"}));
    frames(2);
    EXPECT_EQ(outTicks, ticksBefore);
    EXPECT_TRUE(in->isRunning());
}

TEST_F(DirectorTest, TimedFadeSwapsScenesHalfwayAndFinishesAtTheEnd) {
    auto* out = start("out");
    RefPtr<Scene> keepOut(out);
    auto* in = RecordingScene::create("in", &log);
    auto* fade = TransitionFade::create(0.5f, in);
    director->replaceScene(fade);
    frames(1);
    LayerColor* layer = fade->getFadeLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getColor(), Color3B::BLACK);
    EXPECT_TRUE(out->isVisible());
    // The incoming scene has already entered but stays hidden until the fade layer covers the
    // stage.
    EXPECT_FALSE(in->isVisible());

    frames(7); // about 0.12 s of 0.5: fading in
    EXPECT_GT(layer->getOpacity(), 0);
    EXPECT_LT(layer->getOpacity(), 255);
    EXPECT_TRUE(out->isVisible());

    // Together with the 7 before, 17 frames of 1/60 s make about 0.28 s, past the swap at 0.25 s.
    frames(10); // past halfway: the incoming scene shows
    EXPECT_TRUE(in->isVisible());
    EXPECT_FALSE(out->isVisible());
    EXPECT_EQ(director->getRunningScene(), fade);

    log.clear();
    // Now 37 frames, about 0.62 s, are well past the end at 0.5 s.
    frames(20);
    EXPECT_EQ(director->getRunningScene(), in);
    EXPECT_EQ(log, (Log{"out.exit", "out.cleanup", "in.finish"}));
    EXPECT_FALSE(out->isRunning());
    EXPECT_TRUE(in->isVisible());
}

TEST_F(DirectorTest, PushingATransitionKeepsTheCoveredSceneForAPop) {
    auto* base = start("base");
    RefPtr<Scene> keep(base);
    log.clear();
    director->pushScene(TransitionFade::create(0.0f, RecordingScene::create("top", &log)));
    frames(2);
    // Since this was a push, base exits without a cleanup entry and can be entered again. The pop
    // below goes straight back to base, so the finished fade has left no entry of its own on the
    // stack.
    EXPECT_EQ(log, (Log{"base.exitStart", "top.enter", "base.exit", "top.finish"}));
    log.clear();
    director->popScene();
    frames(1);
    EXPECT_EQ(director->getRunningScene(), base);
    EXPECT_EQ(
        log, (Log{"top.exitStart", "top.exit", "top.cleanup", "base.enter", "base.finish", "top.destroyed"}));
}

TEST_F(DirectorTest, TransitionDrawHookDrawsBothScenesUnlessOverridden) {
    Log draws;
    struct Marker : Node {
        Log* draws = nullptr;
        std::string name;
        // Records the name instead of rendering, so the order of the entries is the drawing order.
        // It ignores the renderer, which is why the visits below can pass null.
        void draw(Renderer*, const Mat4&, uint32_t) override { draws->push_back(name); }
    };
    auto marked = [&](const std::string& name) {
        auto* scene = Scene::create();
        auto* marker = new Marker;
        marker->init();
        marker->draws = &draws;
        marker->name = name;
        scene->addChild(marker);
        // The scene holds its own reference to the child, so the one from new is dropped.
        marker->release();
        return scene;
    };
    auto* out = marked("out");
    director->runWithScene(out);
    frames(1);
    RefPtr<TransitionScene> transition(TransitionScene::create(1.0f, marked("in")));
    director->replaceScene(transition.get());
    frames(1);
    // The frames above added no entries, so the log shows just this one explicit visit.
    director->getRunningScene()->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_EQ(draws, (Log{"out", "in"}));
    // Flips the drawing order of a transition already on stage: the scene drawn last is the one on
    // top.
    transition->setInSceneOnTop(false);
    draws.clear();
    director->getRunningScene()->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_EQ(draws, (Log{"in", "out"}));
    // Finishing by hand hands the stage over at the next frame.
    transition->finish();
    frames(1);
    EXPECT_EQ(director->getRunningScene(), transition->getInScene());
}

TEST_F(DirectorTest, ASwitchDuringATransitionLeavesNothingOnStage) {
    auto* out = start("out");
    RefPtr<Scene> keepOut(out);
    auto* in = RecordingScene::create("in", &log);
    RefPtr<Scene> keepIn(in);
    director->replaceScene(TransitionFade::create(1.0f, in));
    frames(2);
    log.clear();
    director->replaceScene(RecordingScene::create("other", &log));
    frames(1);
    // Replacing a fade midway takes both of its scenes off stage and cleans them up. There is no
    // in.finish, because the incoming scene never took over from the fade.
    EXPECT_EQ(log, (Log{"out.exit", "in.exit", "out.cleanup", "in.cleanup", "other.enter", "other.finish"}));
    EXPECT_FALSE(out->isRunning());
    EXPECT_FALSE(in->isRunning());

    // A transition made right after another one finished takes that one's incoming scene as its
    // outgoing scene.
    auto* second = RecordingScene::create("second", &log);
    auto* third = RecordingScene::create("third", &log);
    RefPtr<Scene> keepSecond(second);
    RefPtr<Scene> keepThird(third);
    director->replaceScene(TransitionFade::create(0.0f, second));
    frames(1);
    log.clear();
    director->getScheduler()->scheduleUpdate(&log, 0, false, [&](float) {
        // The first fade has finished but is still the running scene at this point, and second is
        // merely the requested next one. A transition created now must therefore take its outgoing
        // scene from that request, which the check on getOutScene confirms.
        if (director->getNextScene() == second) {
            director->getScheduler()->unscheduleUpdate(&log);
            auto* fade = TransitionFade::create(0.0f, third);
            EXPECT_EQ(fade->getOutScene(), second);
            director->replaceScene(fade);
        }
    });
    // The first frame finishes one fade and puts the next on stage, the second frame finishes that
    // one, and the third is spare.
    frames(3);
    EXPECT_EQ(director->getRunningScene(), third);
    EXPECT_FALSE(second->isRunning());
    // There is no second.finish, because the new fade replaced the request before second took the
    // stage. Of the scenes leaving here, other is destroyed, while second is held by its RefPtr.
    EXPECT_EQ(log, (Log{"other.exit", "other.cleanup", "second.exitStart", "third.enter", "other.destroyed",
                        "second.exit", "second.cleanup", "third.finish"}));
}

} // namespace
} // namespace engine
