// Sprite batching: 2,000 sprites over 10 textures, drawn grouped by texture (runs of 200) or
// interleaved (sprite i uses texture i % 10). Grouped, batching can reach one draw call per run;
// interleaved, every sprite breaks the batch. Reports draw calls and vertices of a frame, the
// time to build and submit it (visit + render) and the whole Director frame.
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

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using engine::Director;
using engine::RefPtr;

constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 480;
constexpr float kDesignWidth = 640.0f;
constexpr float kDesignHeight = 960.0f;
constexpr int kSpriteCount = 2000;
constexpr int kTextureCount = 10;
constexpr int kPictureSize = 32;

enum class Arrangement { Grouped, Interleaved };

int textureOf(Arrangement arrangement, int sprite) {
    if (arrangement == Arrangement::Grouped) {
        return sprite / (kSpriteCount / kTextureCount);
    }
    return sprite % kTextureCount;
}

// How many runs of consecutive sprites share a texture: the fewest draw calls batching allows.
int textureRuns(Arrangement arrangement) {
    int runs = 0;
    for (int i = 0; i < kSpriteCount; ++i) {
        if (i == 0 || textureOf(arrangement, i) != textureOf(arrangement, i - 1)) {
            ++runs;
        }
    }
    return runs;
}

// A small picture in its own colour with a lighter border, made in memory.
RefPtr<engine::Texture2D> makeTexture(int index) {
    const auto base = static_cast<uint8_t>(40 + index * 20);
    std::vector<uint8_t> rgba;
    rgba.reserve(kPictureSize * kPictureSize * 4);
    for (int y = 0; y < kPictureSize; ++y) {
        for (int x = 0; x < kPictureSize; ++x) {
            const bool border = x == 0 || y == 0 || x == kPictureSize - 1 || y == kPictureSize - 1;
            const uint8_t shade = border ? 255 : base;
            rgba.insert(rgba.end(), {shade, static_cast<uint8_t>(255 - base), base, 255});
        }
    }
    engine::Image image;
    image.initWithRawData(std::move(rgba), kPictureSize, kPictureSize);
    return RefPtr<engine::Texture2D>(engine::Texture2D::createWithImage(&image));
}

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
        for (int i = 0; i < kTextureCount; ++i) {
            textures_.push_back(makeTexture(i));
        }
        scene_ = engine::Scene::create();
        for (int i = 0; i < kSpriteCount; ++i) {
            engine::Sprite* sprite =
                engine::Sprite::createWithTexture(textures_[textureOf(arrangement, i)].get());
            // Spread over the design box in a grid of 40 columns, overlapping a little.
            sprite->setPosition(8.0f + static_cast<float>(i % 40) * 16.0f,
                                8.0f + static_cast<float>(i / 40) * 19.0f);
            scene_->addChild(sprite);
        }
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
        Director::getInstance()->reset();
        scene_ = nullptr;
        textures_.clear();
        engine::AutoreleasePool::getInstance()->clear();
        rendering_.reset();
    }

    SpriteStage(const SpriteStage&) = delete;
    SpriteStage& operator=(const SpriteStage&) = delete;

    bool isReady() const { return rendering_->isReady() && scene_; }
    engine::Renderer* renderer() const { return rendering_->getRenderer(); }
    engine::GLView* view() const { return rendering_->getView(); }
    engine::Scene* scene() const { return scene_.get(); }

private:
    std::unique_ptr<engine::DirectorRendering> rendering_;
    std::vector<RefPtr<engine::Texture2D>> textures_;
    RefPtr<engine::Scene> scene_;
};

void reportFrame(benchmark::State& state, Arrangement arrangement, const engine::Renderer* renderer) {
    state.counters["sprites"] = kSpriteCount;
    state.counters["textures"] = kTextureCount;
    state.counters["texture_runs"] = textureRuns(arrangement);
    state.counters["draw_calls"] = renderer->getDrawnBatches();
    state.counters["vertices"] = renderer->getDrawnVertices();
    state.SetItemsProcessed(state.iterations() * kSpriteCount);
}

// Building and submitting a frame: the scene's visit (quad commands) and render() (sorting,
// batching, GL calls; llvmpipe transforms and bins the triangles inside the draw calls). The
// rasterizing is finished outside the timing, so each frame starts with the GPU idle.
void BM_BuildAndSubmitFrame(benchmark::State& state, Arrangement arrangement) {
    SpriteStage stage(arrangement);
    if (!stage.isReady()) {
        state.SkipWithError("no OpenGL ES 2 through EGL");
        return;
    }
    engine::Renderer* renderer = stage.renderer();
    std::chrono::steady_clock::duration visitTime{};
    std::chrono::steady_clock::duration renderTime{};
    for (auto _ : state) {
        state.PauseTiming();
        stage.view()->makeCurrent();
        renderer->beginFrame();
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        stage.scene()->visit(renderer, engine::Mat4::IDENTITY, 0);
        const auto visited = std::chrono::steady_clock::now();
        renderer->render();
        const auto rendered = std::chrono::steady_clock::now();
        visitTime += visited - start;
        renderTime += rendered - visited;

        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    reportFrame(state, arrangement, renderer);
    const double frames = static_cast<double>(state.iterations());
    state.counters["visit_us"] = std::chrono::duration<double, std::micro>(visitTime).count() / frames;
    state.counters["render_us"] = std::chrono::duration<double, std::micro>(renderTime).count() / frames;
}
BENCHMARK_CAPTURE(BM_BuildAndSubmitFrame, grouped, Arrangement::Grouped)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildAndSubmitFrame, interleaved, Arrangement::Interleaved)
    ->Unit(benchmark::kMicrosecond);

// The whole Director frame: scheduler, visit, render, the GPU's work (finished) and the
// autorelease pool.
void BM_DirectorFrame(benchmark::State& state, Arrangement arrangement) {
    SpriteStage stage(arrangement);
    if (!stage.isReady()) {
        state.SkipWithError("no OpenGL ES 2 through EGL");
        return;
    }
    Director* director = Director::getInstance();
    for (auto _ : state) {
        director->mainLoop();
    }
    reportFrame(state, arrangement, stage.renderer());
}
BENCHMARK_CAPTURE(BM_DirectorFrame, grouped, Arrangement::Grouped)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DirectorFrame, interleaved, Arrangement::Interleaved)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
