// The engine's own CPU work for a frame of 2,000 sprites over 10 textures (grouped by texture, as
// sprite_batch_bench's grouped case), with every GL call stubbed (StubGles2.cpp takes the driver's
// place in this program only): the scene's visit and Renderer::render(), no driver, no GPU. The
// bare GLES2 reference's vertex fill and calls run against the same stubs in the same process.
#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/GLView.h"
#include "engine/base/Mat4.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/GLContext.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/Renderer.h"

#include "bench/BareGles2Reference.h"
#include "bench/SpriteGrid.h"
#include "bench/StubGles2.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace spritebench;

// A view whose GL is the stubs: a context id of its own and the frame's geometry.
class StubView : public engine::GLView {
public:
    // Makes a new context id current before any renderer is built on this view.
    StubView() {
        engine::GLContext::setCurrent(engine::GLContext::newId());
        setFrameSize(320.0f, 480.0f);
        setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::NO_BORDER);
    }
    bool isOpenGLReady() const override { return true; }
};

using Clock = std::chrono::steady_clock;

// Keeps the fraction: 1,500 ns gives 1.5.
double microseconds(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Times the engine and the reference in turn within each iteration, so both see the same
// conditions, and reports their averages per sprite. Only the engine's share is handed to the
// benchmark library as the iteration's time.
void BM_EngineCpuPerFrame(benchmark::State& state, Arrangement arrangement) {
    engine::Director::getInstance()->reset();
    RefPtr<StubView> view = RefPtr<StubView>::adopt(new StubView);
    auto renderer = std::make_unique<engine::Renderer>();
    if (!renderer->init(view.get())) {
        state.SkipWithError("the renderer did not start on the stubs");
        return;
    }
    std::vector<RefPtr<engine::Texture2D>> textures = makeTextures();
    RefPtr<engine::Scene> scene(engine::Scene::create());
    // addSpriteGrid fills the scene and returns the sprites for the reference, so both sides draw
    // one layout.
    BareGles2Reference reference(addSpriteGrid(scene.get(), textures, arrangement), kDesignWidth,
                                 kDesignHeight, kFrameWidth, kFrameHeight);
    // Empties the pool of what the setup left there before any frame is timed.
    engine::AutoreleasePool::getInstance()->clear();

    // The braces start the sums at zero; a plain duration would hold an indeterminate value.
    Clock::duration visitTime{};
    Clock::duration renderTime{};
    Clock::duration referenceTime{};
    std::uint64_t engineCalls = 0;
    for (auto _ : state) {
        // Stands before the call count and the first clock reading, so its work is in neither.
        renderer->beginFrame();
        const std::uint64_t callsBefore = stubgl::callCount();
        const auto start = Clock::now();
        scene->visit(renderer.get(), engine::Mat4::IDENTITY, 0);
        const auto visited = Clock::now();
        renderer->render();
        const auto rendered = Clock::now();
        // Assigned, not summed: the counter reports the last frame alone. It is read before the
        // reference runs, so the reference's calls stay out.
        engineCalls = stubgl::callCount() - callsBefore;
        visitTime += visited - start;
        renderTime += rendered - visited;
        // Manual time is given in seconds and spans visit and render together.
        state.SetIterationTime(std::chrono::duration<double>(rendered - start).count());

        const auto referenceStart = Clock::now();
        reference.submit();
        referenceTime += Clock::now() - referenceStart;
        // The count itself is not needed here; taking it keeps it from adding up over the
        // iterations.
        reference.takeDrawCalls();
    }
    const double frames = static_cast<double>(state.iterations());
    // With 2,000 sprites, 1,000 frames taking 3,000,000 us in total give 3,000 us a frame and 1.5
    // us a sprite.
    const double engineUs = microseconds(visitTime + renderTime) / frames;
    const double referenceUs = microseconds(referenceTime) / frames;
    state.counters["us_per_sprite"] = engineUs / kSpriteCount;
    state.counters["visit_us_per_sprite"] = microseconds(visitTime) / frames / kSpriteCount;
    state.counters["render_us_per_sprite"] = microseconds(renderTime) / frames / kSpriteCount;
    state.counters["reference_us_per_sprite"] = referenceUs / kSpriteCount;
    // Above 1 the engine costs more CPU than the bare calls; 2.0 means twice as much.
    state.counters["ratio_cpu"] = engineUs / referenceUs;
    state.counters["draw_calls"] = renderer->getDrawnBatches();
    state.counters["gl_calls"] = static_cast<double>(engineCalls);
    state.SetItemsProcessed(state.iterations() * kSpriteCount);

    // The scene and textures let go first, then the pool and the program cache are emptied, and
    // the renderer goes last, while the view it was started with still lives.
    scene = nullptr;
    textures.clear();
    engine::AutoreleasePool::getInstance()->clear();
    engine::GLProgramCache::getInstance()->clear();
    renderer.reset();
}
// UseManualTime makes the library use SetIterationTime's value; otherwise the reference's share of
// the loop would count as well.
BENCHMARK_CAPTURE(BM_EngineCpuPerFrame, grouped, Arrangement::Grouped)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_EngineCpuPerFrame, interleaved, Arrangement::Interleaved)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

} // namespace

// Supplies main(), which runs the benchmarks that the captures above registered during static
// initialization.
BENCHMARK_MAIN();
