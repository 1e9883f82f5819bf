// Sprite batching: 2,000 sprites over 10 textures, drawn grouped by texture (runs of 200) or
// interleaved (sprite i uses texture i % 10). Grouped, batching can reach one draw call per run;
// interleaved, every sprite breaks the batch. Reports draw calls and vertices of a frame, the
// time to build and submit it (visit + render) and the whole Director frame, each against a bare
// GLES2 program drawing the same quads (BareGles2Reference.h), run side by side in the same
// process: every iteration draws one engine frame and one reference frame, and the counters
// `ratio_submit` and `ratio_frame` are engine time over reference time.
//
// The frame is small (320 x 480 pixels showing the 640 x 960 design box) so that llvmpipe's fill
// time, which a phone's GPU would not pay on the CPU, does not dominate the numbers.
//
// Every frame ends with glFinish: swapping a pbuffer does nothing, and without a finish llvmpipe
// queues many frames and rasterizes them all inside one later draw call, which would make single
// frames look cheap and charge the work to whichever frame fills its queue.
#include "engine/2d/Director.h"
#include "engine/2d/DirectorRendering.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Color.h"
#include "engine/base/GLView.h"
#include "engine/base/Log.h"
#include "engine/base/Mat4.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

#include "bench/BareGles2Reference.h"
#include "bench/SpriteGrid.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using engine::Director;
using engine::RefPtr;

using namespace spritebench;

// A headless GL frame with a running scene of the sprites; torn down in the order GL needs
// (the scene and textures while the context is still there, then the view).
class SpriteStage {
public:
    explicit SpriteStage(Arrangement arrangement) {
        Director* director = Director::getInstance();
        director->reset();
        rendering_ = engine::DirectorRendering::createHeadless("sprite batch bench", kFrameWidth,
                                                               kFrameHeight, kDesignWidth, kDesignHeight);
        if (!rendering_->isReady()) {
            return;
        }
        textures_ = makeTextures();
        scene_ = engine::Scene::create();
        std::vector<spritebench::BareGles2Reference::Sprite> quads =
            addSpriteGrid(scene_.get(), textures_, arrangement);
        reference_ = std::make_unique<spritebench::BareGles2Reference>(
            std::move(quads), kDesignWidth, kDesignHeight, kFrameWidth, kFrameHeight);
        engine::DirectorRendering* rendering = rendering_.get();
        director->setDrawHook([rendering] {
            rendering->drawFrame();
            glFinish();
        });
        director->runWithScene(scene_.get());
        // On stage, and one frame drawn so that programs and buffers exist.
        director->mainLoop();
        director->mainLoop();
    }

    ~SpriteStage() {
        reference_.reset();
        Director::getInstance()->reset();
        scene_ = nullptr;
        textures_.clear();
        engine::AutoreleasePool::getInstance()->clear();
        rendering_.reset();
    }

    SpriteStage(const SpriteStage&) = delete;
    SpriteStage& operator=(const SpriteStage&) = delete;

    bool isReady() const { return rendering_->isReady() && scene_ && reference_ && reference_->isReady(); }
    spritebench::BareGles2Reference* reference() const { return reference_.get(); }

    // Whether one engine frame and one reference frame read back the same pixels.
    bool samePixels() {
        Director::getInstance()->mainLoop();
        RefPtr<engine::Image> engineFrame = rendering_->readFrame();
        reference_->clear();
        reference_->submit();
        reference_->takeDrawCalls();
        RefPtr<engine::Image> referenceFrame = rendering_->readFrame();
        return engineFrame && referenceFrame && engineFrame->getDataLen() == referenceFrame->getDataLen() &&
               std::equal(engineFrame->getData(), engineFrame->getData() + engineFrame->getDataLen(),
                          referenceFrame->getData());
    }
    engine::Renderer* renderer() const { return rendering_->getRenderer(); }
    engine::GLView* view() const { return rendering_->getView(); }
    engine::Scene* scene() const { return scene_.get(); }

private:
    std::unique_ptr<engine::DirectorRendering> rendering_;
    std::vector<RefPtr<engine::Texture2D>> textures_;
    RefPtr<engine::Scene> scene_;
    std::unique_ptr<spritebench::BareGles2Reference> reference_;
};

using Clock = std::chrono::steady_clock;

double microseconds(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

void reportFrame(benchmark::State& state, Arrangement arrangement, const engine::Renderer* renderer) {
    state.counters["sprites"] = kSpriteCount;
    state.counters["textures"] = kTextureCount;
    state.counters["texture_runs"] = textureRuns(arrangement);
    state.counters["draw_calls"] = renderer->getDrawnBatches();
    state.counters["vertices"] = renderer->getDrawnVertices();
    state.SetItemsProcessed(state.iterations() * kSpriteCount);
}

// Building and submitting a frame: the scene's visit (quad commands) and render() (sorting,
// batching, GL calls; llvmpipe transforms and bins the triangles inside the draw calls), against
// the reference filling and submitting the same quads. The rasterizing is finished outside the
// timing, so each frame starts with the GPU idle. The time reported is the engine's.
void BM_BuildAndSubmitFrame(benchmark::State& state, Arrangement arrangement) {
    SpriteStage stage(arrangement);
    if (!stage.isReady()) {
        state.SkipWithError("no OpenGL ES 2 through EGL");
        return;
    }
    engine::Renderer* renderer = stage.renderer();
    spritebench::BareGles2Reference* reference = stage.reference();
    const bool samePixels = stage.samePixels();
    Clock::duration visitTime{};
    Clock::duration renderTime{};
    Clock::duration referenceTime{};
    int referenceDrawCalls = 0;
    for (auto _ : state) {
        stage.view()->makeCurrent();
        renderer->beginFrame();
        glFinish();
        const auto start = Clock::now();
        stage.scene()->visit(renderer, engine::Mat4::IDENTITY, 0);
        const auto visited = Clock::now();
        renderer->render();
        const auto rendered = Clock::now();
        visitTime += visited - start;
        renderTime += rendered - visited;
        state.SetIterationTime(std::chrono::duration<double>(rendered - start).count());
        glFinish();

        reference->clear();
        glFinish();
        const auto referenceStart = Clock::now();
        reference->submit();
        referenceTime += Clock::now() - referenceStart;
        referenceDrawCalls = reference->takeDrawCalls();
        glFinish();
    }
    reportFrame(state, arrangement, renderer);
    const double frames = static_cast<double>(state.iterations());
    const double engineUs = microseconds(visitTime + renderTime) / frames;
    const double referenceUs = microseconds(referenceTime) / frames;
    state.counters["visit_us"] = microseconds(visitTime) / frames;
    state.counters["render_us"] = microseconds(renderTime) / frames;
    state.counters["engine_us"] = engineUs;
    state.counters["reference_us"] = referenceUs;
    state.counters["ratio_submit"] = engineUs / referenceUs;
    // What the engine adds over the reference, per sprite.
    state.counters["extra_us_per_sprite"] = (engineUs - referenceUs) / kSpriteCount;
    state.counters["reference_draw_calls"] = referenceDrawCalls;
    state.counters["same_pixels"] = samePixels ? 1 : 0;
}
BENCHMARK_CAPTURE(BM_BuildAndSubmitFrame, grouped, Arrangement::Grouped)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_BuildAndSubmitFrame, interleaved, Arrangement::Interleaved)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

// The whole Director frame: scheduler, visit, render, the GPU's work (finished) and the
// autorelease pool, against the reference's clear, fill, draw and finish. The time reported is
// the engine's.
void BM_DirectorFrame(benchmark::State& state, Arrangement arrangement) {
    SpriteStage stage(arrangement);
    if (!stage.isReady()) {
        state.SkipWithError("no OpenGL ES 2 through EGL");
        return;
    }
    Director* director = Director::getInstance();
    spritebench::BareGles2Reference* reference = stage.reference();
    Clock::duration engineTime{};
    Clock::duration referenceTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        director->mainLoop();
        const auto drawn = Clock::now();
        engineTime += drawn - start;
        state.SetIterationTime(std::chrono::duration<double>(drawn - start).count());

        const auto referenceStart = Clock::now();
        reference->clear();
        reference->submit();
        glFinish();
        referenceTime += Clock::now() - referenceStart;
        reference->takeDrawCalls();
    }
    reportFrame(state, arrangement, stage.renderer());
    const double frames = static_cast<double>(state.iterations());
    state.counters["engine_us"] = microseconds(engineTime) / frames;
    state.counters["reference_us"] = microseconds(referenceTime) / frames;
    state.counters["ratio_frame"] = microseconds(engineTime) / microseconds(referenceTime);
}
BENCHMARK_CAPTURE(BM_DirectorFrame, grouped, Arrangement::Grouped)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_DirectorFrame, interleaved, Arrangement::Interleaved)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

} // namespace

BENCHMARK_MAIN();
