// Frame time of each game scene against the 16.7 ms budget of 60 frames per second, and the time
// to build each scene. The game is launched as the player launches it, on the content pack.
//
// The frame is 320 x 480 pixels showing the 640 x 960 design box: small, so that llvmpipe's fill
// time, which a phone's GPU would not pay on the CPU, does not dominate the numbers.
//
// Frames run on the engine's manual clock (1/60 s of game time each), so every run sees the same
// game; the times reported are wall time.
#include "bench/GameBenchSession.h"

#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/renderer/Renderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using gamebench::GameBenchSession;
using gamebench::kFrameBudgetMs;
using gamebench::SceneRow;

constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 480;
// Game time a scene runs before its frames are timed: its entry (curtain, first pan of the map,
// intro animations) is over by then.
constexpr double kWarmUpSeconds = 8.0;

GameBenchSession* session = nullptr;
// The scene on stage (the launch runs the home scene) and whether its entry has played out, so
// that repeated runs of one benchmark keep their scene.
int sceneOnStage = GameController::kHomeScene;
bool stageWarm = false;
// The first build of each scene type in this process, which reads its files.
std::map<int, double> firstBuildMs;

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

engine::Scene* buildScene(int type) {
    const auto start = std::chrono::steady_clock::now();
    engine::Scene* scene = GameController::getInstance()->getSceneById(type);
    const double ms = millisecondsSince(start);
    firstBuildMs.emplace(type, ms);
    return scene;
}

// Puts the scene of the type on stage and lets its entry play out, unless that is done already.
bool bringOnStage(int type) {
    if (type != sceneOnStage) {
        if (!session->replaceWith(buildScene(type))) {
            return false;
        }
        sceneOnStage = type;
        stageWarm = false;
    }
    if (!stageWarm) {
        session->seconds(kWarmUpSeconds);
        stageWarm = true;
    }
    return true;
}

// The time to build the scene: its factory, as GameController runs it at a scene change. The
// scene is dropped again, as a frame's end would drop it; scenes that purge unused textures when
// they go therefore load their pictures again at every build, as they do in the game.
void BM_BuildScene(benchmark::State& state, SceneRow row) {
    engine::Scene* probe = buildScene(row.type);
    if (probe == nullptr) {
        state.SkipWithError("the scene could not be built");
        return;
    }
    engine::AutoreleasePool::getInstance()->clear();
    for (auto _ : state) {
        engine::Scene* scene = GameController::getInstance()->getSceneById(row.type);
        benchmark::DoNotOptimize(scene);
        state.PauseTiming();
        engine::AutoreleasePool::getInstance()->clear();
        state.ResumeTiming();
    }
    if (row.type == GameController::kHomeScene) {
        // The launch built the home scene first, so its cold build is part of the launch.
        state.counters["launch_ms"] = session->launchMs();
    } else {
        state.counters["first_build_ms"] = firstBuildMs[row.type];
    }
}

// Whole Director frames with the scene running: input, scheduler, actions and armatures, visit,
// render, the GPU's work (finished each frame) and the autorelease pool.
void BM_SceneFrame(benchmark::State& state, SceneRow row) {
    if (!bringOnStage(row.type)) {
        state.SkipWithError("the scene could not be put on stage");
        return;
    }
    engine::Director* director = session->director();
    double totalMs = 0.0;
    double worstMs = 0.0;
    long overBudget = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        director->mainLoop();
        const double ms = millisecondsSince(start);
        totalMs += ms;
        worstMs = std::max(worstMs, ms);
        overBudget += ms > kFrameBudgetMs ? 1 : 0;
    }
    const double frames = static_cast<double>(state.iterations());
    const double meanMs = totalMs / frames;
    state.counters["frame_ms"] = meanMs;
    state.counters["worst_frame_ms"] = worstMs;
    state.counters["budget_ms"] = kFrameBudgetMs;
    state.counters["budget_used_pct"] = 100.0 * meanMs / kFrameBudgetMs;
    state.counters["frames_over_budget"] = static_cast<double>(overBudget);
    state.counters["draw_calls"] = session->renderer()->getDrawnBatches();
    state.counters["vertices"] = session->renderer()->getDrawnVertices();
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    auto owned = std::make_unique<GameBenchSession>("scene_frame_bench", kFrameWidth, kFrameHeight);
    session = owned.get();
    if (!session->isReady()) {
        std::fprintf(stderr, "the game could not be launched (no OpenGL ES 2 through EGL?)\n");
        session->printWarnings();
        return 1;
    }
    for (const SceneRow& row : gamebench::kScenes) {
        benchmark::RegisterBenchmark((std::string("BM_BuildScene/") + row.name).c_str(), BM_BuildScene, row)
            ->Unit(benchmark::kMillisecond);
    }
    for (const SceneRow& row : gamebench::kScenes) {
        benchmark::RegisterBenchmark((std::string("BM_SceneFrame/") + row.name).c_str(), BM_SceneFrame, row)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0)
            ->UseRealTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    session->printWarnings();
    owned.reset();
    return 0;
}
