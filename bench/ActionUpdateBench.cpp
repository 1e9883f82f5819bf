// Frame cost of the action pass: many nodes, each running a move that swings back and forth.
#include "engine/2d/ActionManager.h"
#include "engine/2d/Director.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Scheduler.h"
#include "engine/2d/actions/EaseSineInOut.h"
#include "engine/2d/actions/MoveBy.h"
#include "engine/2d/actions/RepeatForever.h"
#include "engine/2d/actions/RotateBy.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/2d/actions/Spawn.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

using engine::Action;
using engine::Director;

constexpr float kFrame = 1.0f / 60.0f;

Action* swingAction(int index) {
    // Different lengths so the runs do not all wrap on the same frame.
    auto* move = engine::MoveBy::create(0.5f + 0.001f * static_cast<float>(index % 500), {100.0f, 0.0f});
    return engine::RepeatForever::create(engine::Sequence::create({move, move->reverse()}));
}

Action* easedSpinAction(int index) {
    auto* move = engine::MoveBy::create(0.5f + 0.001f * static_cast<float>(index % 500), {100.0f, 50.0f});
    auto* there =
        engine::Spawn::create({engine::EaseSineInOut::create(move), engine::RotateBy::create(0.5f, 90.0f)});
    return engine::RepeatForever::create(engine::Sequence::create({there, there->reverse()}));
}

// A running scene with `count` nodes, each running one action; torn down on destruction.
class Stage {
public:
    Stage(int count, const std::function<Action*(int)>& makeAction) {
        Director* director = Director::getInstance();
        director->reset();
        engine::Scene* scene = engine::Scene::create();
        director->runWithScene(scene);
        director->mainLoop();
        for (int i = 0; i < count; ++i) {
            engine::Node* node = engine::Node::create();
            node->setPosition(static_cast<float>(i % 640), static_cast<float>(i / 640));
            scene->addChild(node);
            node->runAction(makeAction(i));
        }
        // Past every action's first step, into steady running.
        director->mainLoop();
    }
    ~Stage() { Director::getInstance()->reset(); }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;
};

void reportNodes(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["nodes"] = static_cast<double>(state.range(0));
}

// The action manager's update alone: one frame's step of every action.
void BM_ActionManagerFrame(benchmark::State& state) {
    Stage stage(static_cast<int>(state.range(0)), swingAction);
    engine::ActionManager* actions = Director::getInstance()->getActionManager();
    for (auto _ : state) {
        actions->update(kFrame);
    }
    reportNodes(state);
}
BENCHMARK(BM_ActionManagerFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The scheduler pass of a frame, which runs the action manager as one of its entries.
void BM_SchedulerFrame(benchmark::State& state) {
    Stage stage(static_cast<int>(state.range(0)), swingAction);
    engine::Scheduler* scheduler = Director::getInstance()->getScheduler();
    for (auto _ : state) {
        scheduler->update(kFrame);
    }
    reportNodes(state);
}
BENCHMARK(BM_SchedulerFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A whole headless frame (no renderer): queues, input, scheduler, autorelease pool.
void BM_DirectorFrame(benchmark::State& state) {
    Stage stage(static_cast<int>(state.range(0)), swingAction);
    Director* director = Director::getInstance();
    for (auto _ : state) {
        director->mainLoop();
    }
    reportNodes(state);
}
BENCHMARK(BM_DirectorFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A heavier action per node: an eased move spawned with a turn, and its reverse.
void BM_ActionManagerFrameEasedSpin(benchmark::State& state) {
    Stage stage(static_cast<int>(state.range(0)), easedSpinAction);
    engine::ActionManager* actions = Director::getInstance()->getActionManager();
    for (auto _ : state) {
        actions->update(kFrame);
    }
    reportNodes(state);
}
BENCHMARK(BM_ActionManagerFrameEasedSpin)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
