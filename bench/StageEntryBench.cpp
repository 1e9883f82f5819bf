// Entering the stage with many nodes that each register a per-frame update (as particle systems
// and armatures do): the cost per node should not grow with the number of nodes.
#include "engine/2d/Director.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// A node that registers a per-frame update on entering, and with `timed` a keyed timer too.
class UpdatingNode : public engine::Node {
public:
    static UpdatingNode* create(bool timed) { return engine::create<UpdatingNode>(timed); }
    bool init(bool timed) {
        timed_ = timed;
        return Node::init();
    }
    void onEnter() override {
        Node::onEnter();
        scheduleUpdate();
        if (timed_) {
            schedule([](float) {}, 1.0f, "tick");
        }
    }
    void update(float) override {}

private:
    bool timed_ = false;
};

// Seconds for `count` nodes under one parent to enter the running scene, then leave it.
double enterAndLeave(int count, bool timed) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    director->mainLoop();
    engine::RefPtr<engine::Node> parent(engine::Node::create());
    for (int i = 0; i < count; ++i) {
        parent->addChild(UpdatingNode::create(timed));
    }
    const auto start = std::chrono::steady_clock::now();
    scene->addChild(parent.get());
    parent->removeFromParentAndCleanup(true);
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    director->reset();
    return spent.count();
}

// Argument 0: the number of nodes; argument 1: 1 when each node also schedules a keyed timer.
void BM_StageEntry(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool timed = state.range(1) != 0;
    constexpr int kReference = 1000;
    double spent = 0.0;
    double reference = 0.0;
    for (auto _ : state) {
        spent += enterAndLeave(count, timed);
        state.PauseTiming();
        reference += enterAndLeave(kReference, timed);
        state.ResumeTiming();
    }
    const double perNode = spent / count;
    const double perReferenceNode = reference / kReference;
    state.counters["us_per_node"] =
        benchmark::Counter(perNode * 1e6 / static_cast<double>(state.iterations()));
    // 1 means linear: a node costs the same among `count` as among 1,000.
    state.counters["per_node_vs_1000"] = perNode / perReferenceNode;
}
BENCHMARK(BM_StageEntry)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
