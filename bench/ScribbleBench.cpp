// The painting canvas: one stamp and a 40-point stroke on a 512 x 512 canvas, as a paint tool
// makes them while the finger moves (every stamp is its own render pass into the canvas).
//
// - BM_OneStamp/<brush>: one stamp of a square brush of that many pixels over a 512 x 512 target.
//   `plain_ratio` compares it with the same brush drawn with the engine's standard program into
//   the same canvas, one pass each (BM_PlainStamp), measured in the same process.
// - BM_Stroke40/<brush>: a drag of 40 touch points, 10 units apart across the canvas, painted as
//   the canvas paints a move (the segment between each point and the one before), against the
//   16.7 ms frame budget: `stroke_ms`, `budget_used_pct`, `stamps`.
//
// Each iteration ends with glFinish so that llvmpipe's rasterizing is charged to it.
#include "Classes/components/scribble/Scribble.h"
#include "Classes/components/scribble/ScribbleNode.h"
#include "engine/2d/Director.h"
#include "engine/2d/DirectorRendering.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using engine::RefPtr;
using engine::Vec2;

constexpr int kCanvasSize = 512;
constexpr int kStrokePoints = 40;
constexpr float kStrokeSpacing = 10.0f;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

// A picture made in memory: a round brush (opaque disc) or a coloured target.
RefPtr<engine::Texture2D> makeTexture(int size, bool disc) {
    std::vector<uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(size * size * 4));
    const float radius = static_cast<float>(size) / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - radius;
            const float dy = static_cast<float>(y) + 0.5f - radius;
            const bool in = !disc || dx * dx + dy * dy <= radius * radius;
            rgba.insert(rgba.end(), {static_cast<uint8_t>(x % 256), static_cast<uint8_t>(y % 256), 160,
                                     static_cast<uint8_t>(in ? 255 : 0)});
        }
    }
    engine::Image image;
    image.initWithRawData(std::move(rgba), size, size);
    return RefPtr<engine::Texture2D>(engine::Texture2D::createWithImage(&image));
}

// A headless GL stage with one 512 x 512 canvas on a running scene, torn down while GL is there.
class CanvasStage {
public:
    explicit CanvasStage(int brushSize) {
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        rendering_ = engine::DirectorRendering::createHeadless("scribble bench", 320, 480, 640, 960);
        if (!rendering_->isReady()) {
            return;
        }
        finish_ = reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, "glFinish"));
        scene_ = engine::Scene::create();
        director->runWithScene(scene_.get());
        director->mainLoop();
        canvas_ = ScribbleNode::create({kCanvasSize, kCanvasSize});
        if (!canvas_) {
            return;
        }
        canvas_->setPosition(320, 480);
        scene_->addChild(canvas_.get());
        target_ = makeTexture(kCanvasSize, false);
        brush_ = makeTexture(brushSize, true);
        canvas_->useTarget(engine::Sprite::createWithTexture(target_.get()),
                           {kCanvasSize / 2, kCanvasSize / 2});
        canvas_->getScribble()->setBrush(brush_.get());
        canvas_->getScribble()->setBrushType(Scribble::kBrushPremultipliedOver);
        plain_ = engine::Sprite::createWithTexture(brush_.get());
    }

    ~CanvasStage() {
        engine::Director::getInstance()->reset();
        canvas_ = nullptr;
        plain_ = nullptr;
        scene_ = nullptr;
        target_ = nullptr;
        brush_ = nullptr;
        engine::AutoreleasePool::getInstance()->clear();
        rendering_.reset();
    }

    CanvasStage(const CanvasStage&) = delete;
    CanvasStage& operator=(const CanvasStage&) = delete;

    bool isReady() const { return rendering_->isReady() && canvas_; }
    ScribbleNode* canvas() const { return canvas_.get(); }
    void finish() const {
        if (finish_ != nullptr) {
            finish_();
        }
    }
    // The brush drawn with the standard program, one pass, as a stamp is drawn.
    void plainStamp(const Vec2& canvasPoint) const {
        plain_->setPosition(canvasPoint);
        canvas_->getCanvas()->begin();
        canvas_->getCanvas()->visitNode(plain_.get());
        canvas_->getCanvas()->end();
    }

private:
    std::unique_ptr<engine::DirectorRendering> rendering_;
    RefPtr<engine::Scene> scene_;
    RefPtr<ScribbleNode> canvas_;
    RefPtr<engine::Texture2D> target_;
    RefPtr<engine::Texture2D> brush_;
    RefPtr<engine::Sprite> plain_;
    void (*finish_)() = nullptr;
};

double plainStampSeconds(CanvasStage& stage, int rounds) {
    // Warm: the first passes pay for buffers and program set-up.
    for (int i = 0; i < rounds / 4; ++i) {
        stage.plainStamp({256.0f, 256.0f});
        stage.finish();
    }
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        stage.plainStamp({256.0f + static_cast<float>(i % 7), 256.0f});
        stage.finish();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

void BM_OneStamp(benchmark::State& state) {
    CanvasStage stage(static_cast<int>(state.range(0)));
    if (!stage.isReady()) {
        state.SkipWithError("no OpenGL ES 2 through EGL");
        return;
    }
    const double plain = plainStampSeconds(stage, 400);
    int i = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The canvas's centre, give or take a few pixels.
        stage.canvas()->paint(Vec2{320.0f + static_cast<float>(i++ % 7), 480.0f});
        stage.finish();
    }
    const double each =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / state.iterations();
    state.counters["stamp_us"] = each * 1e6;
    state.counters["plain_us"] = plain * 1e6;
    state.counters["plain_ratio"] = each / plain;
    // Wall clock: the rasterizing runs on llvmpipe's own threads.
    state.counters["stamps_per_s"] = 1.0 / each;
}
BENCHMARK(BM_OneStamp)->Arg(16)->Arg(48)->Unit(benchmark::kMicrosecond);

void BM_Stroke40(benchmark::State& state) {
    CanvasStage stage(static_cast<int>(state.range(0)));
    if (!stage.isReady()) {
        state.SkipWithError("no OpenGL ES 2 through EGL");
        return;
    }
    // Left to right through the canvas's middle (world x 125 .. 515 over a canvas 64 .. 576).
    std::vector<Vec2> points;
    for (int i = 0; i < kStrokePoints; ++i) {
        points.push_back({125.0f + kStrokeSpacing * static_cast<float>(i), 480.0f});
    }
    const float step = stage.canvas()->getScribble()->stampStep();
    int stamps = 0;
    for (int i = 1; i < kStrokePoints; ++i) {
        stamps += static_cast<int>(std::ceil(kStrokeSpacing / step));
    }
    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 1; i < kStrokePoints; ++i) {
            stage.canvas()->paint(points[i], points[i - 1]);
        }
        stage.finish();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    const double strokeMs = total / static_cast<double>(state.iterations());
    state.counters["stroke_ms"] = strokeMs;
    state.counters["budget_used_pct"] = 100.0 * strokeMs / kFrameBudgetMs;
    state.counters["stamps"] = stamps;
}
BENCHMARK(BM_Stroke40)->Arg(16)->Arg(48)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
