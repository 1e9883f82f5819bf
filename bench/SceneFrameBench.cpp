// Frame time of each game scene against the 16.7 ms budget of 60 frames per second, and the time
// to build each scene. The game is launched as the player launches it, on the content pack.
//
// The frame is 320 x 480 pixels showing the 640 x 960 design box: small, so that llvmpipe's fill
// time, which a phone's GPU would not pay on the CPU, does not dominate the numbers.
//
// Frames run on the engine's manual clock (1/60 s of game time each), so every run sees the same
// game; the times reported are wall time.
#include "bench/GameBenchSession.h"

#include "Classes/components/runtimetool/OperateLogic.h"
#include "Classes/components/runtimetool/Tool.h"
#include "Classes/components/runtimetool/ToolPageControl.h"
#include "Classes/scene/BathScene.h"
#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
std::string sceneOnStage = "HomeScene";
bool stageWarm = false;
// The first build of each scene type in this process, which reads its files.
std::map<std::string, double> firstBuildMs;

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

engine::Scene* buildScene(const SceneRow& row) {
    const auto start = std::chrono::steady_clock::now();
    engine::Scene* scene = gamebench::buildRowScene(row);
    const double ms = millisecondsSince(start);
    firstBuildMs.emplace(row.name, ms);
    return scene;
}

// Builds the row's scene in place of the previous one as a scene change does: inside a texture
// hand-over that the previous scene's drop opens and the new build ends. The build's wall time.
double buildInHandOver(const SceneRow& row, engine::RefPtr<engine::Scene>& previous) {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    cache->beginSceneHandOver();
    previous = nullptr;
    const auto start = std::chrono::steady_clock::now();
    previous = buildScene(row);
    const double ms = millisecondsSince(start);
    engine::AutoreleasePool::getInstance()->clear();
    cache->endSceneHandOver();
    return ms;
}

// Puts the scene of the type on stage and lets its entry play out, unless that is done already.
bool bringOnStage(const SceneRow& row) {
    if (row.name != sceneOnStage) {
        if (!session->replaceWith(buildScene(row))) {
            return false;
        }
        sceneOnStage = row.name;
        stageWarm = false;
    }
    if (!stageWarm) {
        session->seconds(kWarmUpSeconds);
        stageWarm = true;
    }
    return true;
}

// The time to build the scene: its factory, as GameController runs it at a scene change, the
// same scene built again and again. As at a change in the game, each build happens inside a
// texture hand-over that the previous build's drop opened: removals of unused textures (the
// scenes' destructors ask for them) wait until the new build is done, so a rebuild finds the
// pictures it shares with the scene before it. `pictures_decoded` is per build after the first.
void BM_BuildScene(benchmark::State& state, SceneRow row) {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    engine::RefPtr<engine::Scene> previous(buildScene(row));
    if (!previous) {
        state.SkipWithError("the scene could not be built");
        return;
    }
    engine::AutoreleasePool::getInstance()->clear();
    const std::size_t loadsBefore = cache->getPictureLoadCount();
    for (auto _ : state) {
        state.PauseTiming();
        cache->beginSceneHandOver();
        previous = nullptr;
        state.ResumeTiming();
        engine::Scene* scene = gamebench::buildRowScene(row);
        benchmark::DoNotOptimize(scene);
        state.PauseTiming();
        previous = scene;
        engine::AutoreleasePool::getInstance()->clear();
        cache->endSceneHandOver();
        state.ResumeTiming();
    }
    state.counters["pictures_decoded"] = static_cast<double>(cache->getPictureLoadCount() - loadsBefore) /
                                         static_cast<double>(state.iterations());

    // Once more after another scene, as a visit from elsewhere builds it, and once more after a
    // visit to every other scene: unused pictures are kept within the texture cache's budget, so
    // what this scene shares with none of the others is decoded again only once that is spent.
    const SceneRow other = row.type == GameController::kHomeScene
                               ? SceneRow{GameController::kReceptionScene, "ReceptionScene"}
                               : SceneRow{GameController::kHomeScene, "HomeScene"};
    buildInHandOver(other, previous);
    std::size_t loadsBeforeVisit = cache->getPictureLoadCount();
    state.counters["after_other_ms"] = buildInHandOver(row, previous);
    state.counters["after_other_decoded"] =
        static_cast<double>(cache->getPictureLoadCount() - loadsBeforeVisit);
    for (const SceneRow& scene : gamebench::benchScenes()) {
        if (scene.name != row.name) {
            buildInHandOver(scene, previous);
        }
    }
    loadsBeforeVisit = cache->getPictureLoadCount();
    state.counters["after_tour_ms"] = buildInHandOver(row, previous);
    state.counters["after_tour_decoded"] =
        static_cast<double>(cache->getPictureLoadCount() - loadsBeforeVisit);
    state.counters["unused_texture_mb"] =
        static_cast<double>(cache->getUnusedTextureBytes()) / (1024.0 * 1024.0);
    // The reference: with no budget, the visit from elsewhere decodes again what the two scenes
    // do not share.
    cache->setUnusedTextureBudget(0);
    buildInHandOver(other, previous);
    loadsBeforeVisit = cache->getPictureLoadCount();
    state.counters["no_budget_after_other_ms"] = buildInHandOver(row, previous);
    state.counters["no_budget_after_other_decoded"] =
        static_cast<double>(cache->getPictureLoadCount() - loadsBeforeVisit);
    cache->setUnusedTextureBudget(engine::TextureCache::kDefaultUnusedTextureBudget);
    previous = nullptr;
    engine::AutoreleasePool::getInstance()->clear();
    if (row.type == GameController::kHomeScene) {
        // The launch built the home scene first, so its cold build is part of the launch.
        state.counters["launch_ms"] = session->launchMs();
    } else {
        state.counters["first_build_ms"] = firstBuildMs[row.name];
    }
}

// Whole Director frames with the scene running: input, scheduler, actions and armatures, visit,
// render, the GPU's work (finished each frame) and the autorelease pool.
void BM_SceneFrame(benchmark::State& state, SceneRow row) {
    if (!bringOnStage(row)) {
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

// The bath's frame while the shampoo foams her hair: finger 0 holds the tool and circles over the
// hair, one move a frame. Reported against idle bath frames measured first in the same run.
void BM_BathFrameWhileFoaming(benchmark::State& state) {
    const SceneRow row{GameController::kBathScene, "BathScene"};
    if (!bringOnStage(row)) {
        state.SkipWithError("the bath could not be put on stage");
        return;
    }
    engine::Director* director = session->director();
    engine::Scene* running = director->getRunningScene();
    auto* bath = running && !running->getChildren().empty()
                     ? dynamic_cast<BathScene*>(running->getChildren().front())
                     : nullptr;
    Tool* shampoo = bath && bath->getToolBar() ? bath->getToolBar()->getTool(3, 1) : nullptr;
    if (shampoo == nullptr) {
        state.SkipWithError("no shampoo on page 3");
        return;
    }
    bath->getToolBar()->scrollToPage(3, true);
    session->seconds(1.0);
    const auto timedFrames = [director](int count) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i) {
            director->mainLoop();
        }
        return millisecondsSince(start) / count;
    };
    const double idleMs = timedFrames(60);

    engine::Sprite* normal = shampoo->getNormalSprite();
    const engine::Size size = normal->getContentSize();
    const engine::Vec2 from =
        normal->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
    const engine::Vec2 hair(320.0f, 765.0f);
    engine::EventDispatcher* input = director->getEventDispatcher();
    input->queueTouch(engine::TouchPhase::Began, 0, from);
    director->mainLoop();
    for (int step = 1; step <= 12; ++step) {
        input->queueTouch(engine::TouchPhase::Moved, 0,
                          from + (hair - from) * (static_cast<float>(step) / 12.0f));
        director->mainLoop();
    }
    double totalMs = 0.0;
    long frames = 0;
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 0.2f;
        input->queueTouch(engine::TouchPhase::Moved, 0,
                          hair + engine::Vec2(90.0f * std::cos(angle), 40.0f * std::sin(angle)));
        const auto start = std::chrono::steady_clock::now();
        director->mainLoop();
        totalMs += millisecondsSince(start);
        ++frames;
    }
    input->queueTouch(engine::TouchPhase::Ended, 0, hair);
    director->mainLoop();
    const double meanMs = totalMs / static_cast<double>(frames);
    state.counters["frame_ms"] = meanMs;
    state.counters["idle_frame_ms"] = idleMs;
    state.counters["vs_idle"] = meanMs / idleMs;
    state.counters["budget_used_pct"] = 100.0 * meanMs / kFrameBudgetMs;
    state.counters["bubbles"] = static_cast<double>(shampoo->getLogic()->getLogicResults().size());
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
    const std::vector<SceneRow> scenes = gamebench::benchScenes();
    for (const SceneRow& row : scenes) {
        benchmark::RegisterBenchmark(("BM_BuildScene/" + row.name).c_str(), BM_BuildScene, row)
            ->Unit(benchmark::kMillisecond);
    }
    for (const SceneRow& row : scenes) {
        benchmark::RegisterBenchmark(("BM_SceneFrame/" + row.name).c_str(), BM_SceneFrame, row)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("BM_BathFrameWhileFoaming", BM_BathFrameWhileFoaming)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0)
        ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    session->printWarnings();
    owned.reset();
    return 0;
}
