// Entering, touching once and leaving a scene of 1,000, 5,000 and 20,000 nodes, each with a touch
// listener that hit-tests its node, as buttons do. The touch lands on no node, so every listener
// is asked. Each part should grow in proportion to the nodes: entering resumes each node's own
// listeners, the touch builds the dispatch order once (the scene changed) and asks every
// listener, and leaving pauses and then removes each node's listeners.
//
// Engine only, with no GL: nothing is drawn.
#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/EventListenerTouchOneByOne.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Touch.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/GLView.h"
#include "engine/base/NullGLView.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using engine::Director;
using Clock = std::chrono::steady_clock;

// Rows of this many nodes under one container each.
constexpr int kRowLength = 100;

double milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The scene: nodes of 6 x 6 points in rows, inside the design box, away from the touch.
engine::Scene* buildScene(int nodes) {
    engine::Scene* scene = engine::Scene::create();
    engine::EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    engine::Node* row = nullptr;
    for (int i = 0; i < nodes; ++i) {
        if (i % kRowLength == 0) {
            row = engine::Node::create();
            scene->addChild(row);
        }
        engine::Node* node = engine::Node::create();
        node->setContentSize({6.0f, 6.0f});
        node->setPosition(static_cast<float>(i % kRowLength) * 6.0f,
                          static_cast<float>((i / kRowLength) % 150) * 6.0f);
        row->addChild(node);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [node](engine::Touch* touch, engine::Event*) {
            const engine::Vec2 local = node->convertToNodeSpace(touch->getLocation());
            const engine::Size& size = node->getContentSize();
            return local.x >= 0.0f && local.y >= 0.0f && local.x < size.width && local.y < size.height;
        };
        dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
    }
    return scene;
}

void BM_EnterTouchLeave(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    Director* director = Director::getInstance();
    director->reset();
    director->setOpenGLView(engine::NullGLView::create("touch scene bench", 640, 960));
    director->getOpenGLView()->setDesignResolutionSize(640, 960, engine::ResolutionPolicy::NO_BORDER);
    director->runWithScene(engine::Scene::create());
    director->mainLoop();
    engine::EventDispatcher* dispatcher = director->getEventDispatcher();
    const engine::Vec2 away{639.0f, 959.0f};

    Clock::duration enter{};
    Clock::duration touch{};
    Clock::duration leave{};
    for (auto _ : state) {
        const auto start = Clock::now();
        director->replaceScene(buildScene(nodes));
        director->mainLoop();
        const auto entered = Clock::now();
        dispatcher->dispatchTouch(engine::TouchPhase::Began, 0, away);
        dispatcher->dispatchTouch(engine::TouchPhase::Ended, 0, away);
        const auto touched = Clock::now();
        director->replaceScene(engine::Scene::create());
        director->mainLoop();
        engine::AutoreleasePool::getInstance()->clear();
        const auto left = Clock::now();
        enter += entered - start;
        touch += touched - entered;
        leave += left - touched;
        state.SetIterationTime(std::chrono::duration<double>(left - start).count());
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["nodes"] = nodes;
    state.counters["enter_ms"] = milliseconds(enter) / runs;
    state.counters["touch_ms"] = milliseconds(touch) / runs;
    state.counters["leave_ms"] = milliseconds(leave) / runs;
    state.counters["total_ms"] = milliseconds(enter + touch + leave) / runs;
    state.counters["us_per_node"] = 1000.0 * milliseconds(enter + touch + leave) / runs / nodes;
    state.counters["listeners_left"] = static_cast<double>(dispatcher->getListenerCount());
    director->reset();
    director->setOpenGLView(nullptr);
}
BENCHMARK(BM_EnterTouchLeave)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace

BENCHMARK_MAIN();
