// The tool runtime's per-touch and per-frame costs: the tool manager's hit test over 40 registered
// tools, and whole frames of a care scene's tool bar holding 40 tools on 10 pages while it glides.
// Both run against a reference measured in the same process (one tool's hit test; the same frame
// without the bar), so the ratios hold across machines.

#include "Classes/components/runtimetool/Tool.h"
#include "Classes/components/runtimetool/ToolManager.h"
#include "Classes/components/runtimetool/ToolPageControl.h"
#include "engine/2d/Director.h"
#include "engine/2d/DirectorRendering.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Touch.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/Image.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kTools = 40;
constexpr int kToolsPerPage = 4;

// A headless 320 x 480 frame of the 640 x 960 design box, three tool pictures in a temp asset
// root, and a running scene with a content layer holding the tool manager.
class ToolBenchStage {
public:
    ToolBenchStage() {
        engine::Log::setSink([](engine::LogPriority, std::string_view, std::string_view) {});
        director_ = engine::Director::getInstance();
        director_->reset();
        root_ = std::filesystem::temp_directory_path() / "tool_runtime_bench";
        std::filesystem::remove_all(root_);
        engine::FileUtils::getInstance()->reset();
        engine::FileUtils::getInstance()->setAssetRoot(root_.string());
        picture("tools/normal.png", 96, 96);
        picture("tools/select.png", 80, 60);
        picture("tools/use.png", 40, 120);
        rendering_ = engine::DirectorRendering::createHeadless("tool_bench", 320, 480, 640, 960);
        finish_ = reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, "glFinish"));
        scene_ = engine::Scene::create();
        content_ = engine::Layer::create();
        scene_->addChild(content_);
        director_->runWithScene(scene_.get());
        director_->mainLoop();
        ToolManager::getInstance()->registerManager(content_, 50);
    }
    ~ToolBenchStage() {
        ToolManager::destroyInstance();
        scene_ = nullptr;
        director_->reset();
        engine::AutoreleasePool::getInstance()->clear();
        rendering_.reset();
        std::filesystem::remove_all(root_);
        engine::Log::setSink(nullptr);
    }
    bool ready() const { return rendering_ && rendering_->isReady(); }

    // A tool whose effects and logic do nothing, so only the runtime itself is measured.
    static Tool* quietTool() {
        ToolManager* manager = ToolManager::getInstance();
        Tool* tool = Tool::create("tools/normal.png", "tools/select.png", "tools/use.png");
        tool->setDefaultState(manager->addDefaultEffect("Default_1"));
        tool->setBeforeState(manager->addBeforeEffect("BeforeEffect_None"));
        tool->setUsingState(manager->addUsingEffect("Click_3"));
        tool->setAfterState(manager->addAfterEffect("Click_3"));
        tool->setClickState(manager->addClickEffect("Click_3"));
        tool->setLogicCode(manager->addLogic("OperateLogic"));
        return tool;
    }
    void frame() {
        director_->mainLoop();
        if (finish_ != nullptr) {
            finish_();
        }
    }
    engine::Scene* scene() const { return scene_.get(); }
    engine::Layer* content() const { return content_; }

private:
    void picture(const std::string& path, int width, int height) {
        const std::filesystem::path full = root_ / path;
        std::filesystem::create_directories(full.parent_path());
        engine::Image image;
        image.initWithRawData(std::vector<uint8_t>(static_cast<size_t>(width * height * 4), 180), width,
                              height);
        image.saveToPng(full.string());
    }

    engine::Director* director_ = nullptr;
    std::filesystem::path root_;
    std::unique_ptr<engine::DirectorRendering> rendering_;
    void (*finish_)() = nullptr;
    engine::RefPtr<engine::Scene> scene_;
    engine::Layer* content_ = nullptr;
};

// Mean nanoseconds of one call of the function over the repetitions.
template <class F> double meanNs(int repetitions, F&& function) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repetitions; ++i) {
        function();
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::nano>(elapsed).count() / repetitions;
}

// A touch that begins on no tool: the manager asks every one of the 40 registered tools and claims
// nothing. Reference: one tool's own hit test.
void BM_ToolManagerHitTest(benchmark::State& state) {
    ToolBenchStage stage;
    if (!stage.ready()) {
        state.SkipWithError("no OpenGL ES 2 through EGL");
        return;
    }
    std::vector<Tool*> tools;
    for (int i = 0; i < kTools; ++i) {
        Tool* tool = ToolBenchStage::quietTool();
        tool->setPosition(static_cast<float>(60 + (i % 8) * 70), static_cast<float>(200 + (i / 8) * 110));
        stage.content()->addChild(tool);
        ToolManager::getInstance()->registerTool(tool);
        tools.push_back(tool);
    }
    engine::Touch* touch = engine::Director::getInstance()->getEventDispatcher()->getTouch(0);
    touch->begin(engine::Vec2(600, 900));
    const double oneToolNs =
        meanNs(20000, [&] { benchmark::DoNotOptimize(tools.back()->toolTouchBegin(touch, nullptr)); });
    for (auto _ : state) {
        benchmark::DoNotOptimize(ToolManager::getInstance()->toolTouchBegin(touch, nullptr));
    }
    const double scanNs = meanNs(20000, [&] { ToolManager::getInstance()->toolTouchBegin(touch, nullptr); });
    state.counters["tools"] = kTools;
    state.counters["one_tool_ns"] = oneToolNs;
    state.counters["scan_ns"] = scanNs;
    state.counters["scan_per_tool_ratio"] = scanNs / (oneToolNs * kTools);
}
BENCHMARK(BM_ToolManagerHitTest);

// Whole frames with a 300-point tool bar of 40 tools on 10 pages gliding between its first and
// last page, against the same frames without the bar.
void BM_ToolBarFrame(benchmark::State& state) {
    ToolBenchStage stage;
    if (!stage.ready()) {
        state.SkipWithError("no OpenGL ES 2 through EGL");
        return;
    }
    const int referenceFrames = 120;
    const double emptyFrameNs = meanNs(referenceFrames, [&] { stage.frame(); });

    ToolPageControl* bar = ToolPageControl::create(300);
    bar->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_BOTTOM);
    bar->setPosition(320, 0);
    stage.scene()->addChild(bar, 10);
    for (int i = 0; i < kTools; ++i) {
        Tool* tool = ToolBenchStage::quietTool();
        ToolManager::getInstance()->registerTool(tool);
        bar->addTool(tool, i / kToolsPerPage);
    }
    stage.frame();
    int frame = 0;
    for (auto _ : state) {
        if (frame % 30 == 0) {
            bar->scrollToPage((frame / 30) % 2 == 0 ? bar->getPageCount() : 1, 0.4f, nullptr);
        }
        stage.frame();
        ++frame;
    }
    const double barFrameNs = meanNs(referenceFrames, [&] { stage.frame(); });
    state.counters["pages"] = bar->getPageCount();
    state.counters["frame_ms"] = barFrameNs / 1e6;
    state.counters["frame_without_bar_ms"] = emptyFrameNs / 1e6;
    state.counters["bar_frame_ratio"] = barFrameNs / emptyFrameNs;
    state.counters["budget_used_pct"] = 100.0 * (barFrameNs / 1e6) / (1000.0 / 60.0);
}
BENCHMARK(BM_ToolBarFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
