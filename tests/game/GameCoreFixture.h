#pragma once

#include "tests/support/TestFolder.h"

#include "FakeJavaSide.h"

#include "Classes/GameController.h"
#include "Classes/LoadingLayerBase.h"
#include "Classes/SceneController.h"
#include "Classes/codebase_mine/core/utils/KJAudioUtil.h"
#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "Classes/platform/android/BannerVisibiltyService.h"
#include "engine/2d/Director.h"
#include "engine/2d/DirectorRendering.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Scene.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/GLView.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/NullGLView.h"
#include "engine/base/RecordingAudioBackend.h"
#include "engine/base/UserDefault.h"
#include "engine/renderer/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gametest {

// A scene layer that remembers its stage callbacks, so tests see when a scene entered, finished
// entering and left.
class StageLayer : public engine::Layer {
public:
    static StageLayer* create(std::vector<std::string>* journal, const std::string& name) {
        auto* layer = new StageLayer();
        layer->init();
        layer->journal_ = journal;
        layer->setName(name);
        layer->autorelease();
        return layer;
    }
    void onEnter() override {
        engine::Layer::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        engine::Layer::onEnterTransitionDidFinish();
        note("entered");
    }
    void onExit() override {
        engine::Layer::onExit();
        note("exit");
    }

private:
    void note(const std::string& what) {
        if (journal_) {
            journal_->push_back(getName() + " " + what);
        }
    }
    std::vector<std::string>* journal_ = nullptr;
};

// A fresh game core for each test: a fresh Director with a headless 640 x 960 view, an asset root
// of fixture files in a temp folder (the curtain armature and its picture), a fresh audio recorder,
// the scene controllers and the scene table of a new run, and a fake Java side that records what
// the bridges send.
class GameCoreFixture : public ::testing::Test {
protected:
    static constexpr const char* kCurtainPicture = "ui/test_curtain.png";

    void SetUp() override {
        director = engine::Director::getInstance();
        director->reset();
        director->setOpenGLView(engine::NullGLView::create("test", 640, 960));
        director->getOpenGLView()->setDesignResolutionSize(640, 960, engine::ResolutionPolicy::NO_BORDER);

        root = testfs::freshTestFolder("gcore-");
        engine::FileUtils::getInstance()->reset();
        engine::FileUtils::getInstance()->setAssetRoot(root.string());
        engine::UserDefault::getInstance()->setFilePath((root / "store.kv").string());
        engine::UserDefault::getInstance()->reload();
        engine::ArmatureDataManager::getInstance()->reset();
        engine::AudioEngine::getInstance()->reset();
        KJAudioUtil::destroyInstance();
        KJVisibleRect::setupVisibleRect(640, 960);
        writeCurtainFixture();

        newRun();
        java = std::make_unique<FakeJavaSide>();
    }

    void TearDown() override {
        director->reset();
        rendering.reset();
        newRun();
        java.reset();
        engine::ArmatureDataManager::getInstance()->reset();
        KJAudioUtil::destroyInstance();
        director->setOpenGLView(nullptr);
        engine::FileUtils::getInstance()->reset();
        std::filesystem::remove_all(root);
    }

    // The game's singletons as a new process has them.
    static void newRun() {
        LoadingLayerBase::_adInstance = nullptr;
        SceneController::destroyInstance();
        GameController::destroyInstance();
        BannerVisibiltyService::destroyInstance();
    }

    // A headless GL view and renderer in place of the view without GL, for drawing.
    bool openRendering() {
        rendering = engine::DirectorRendering::createHeadless("test", 640, 960, 640, 960);
        return rendering->isReady();
    }
    // The frame as last drawn, rows top-down.
    engine::Color4B pixel(int x, int y) {
        engine::RefPtr<engine::Image> frame = rendering ? rendering->readFrame() : nullptr;
        return frame ? frame->getPixel(x, y) : engine::Color4B{};
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            director->mainLoop();
        }
    }
    // Frames covering that many seconds of the manual clock.
    void seconds(double s) { frames(static_cast<int>(std::lround(s * 60.0))); }
    // Runs frames until the condition holds; false when it did not within the limit.
    bool framesUntil(const std::function<bool()>& condition, double limitSeconds = 20.0) {
        const int limit = static_cast<int>(std::lround(limitSeconds * 60.0));
        for (int i = 0; i < limit; ++i) {
            if (condition()) {
                return true;
            }
            director->mainLoop();
        }
        return condition();
    }
    engine::ManualClock& clock() { return static_cast<engine::ManualClock&>(director->getClock()); }
    double now() const { return director->getClock().nowSeconds(); }
    engine::RecordingAudioBackend* audio() {
        return engine::AudioEngine::getInstance()->getRecordingBackend();
    }
    std::vector<std::string> effectsPlayed() {
        std::vector<std::string> paths;
        for (const auto& call : audio()->callsOfKind(engine::RecordingAudioBackend::CallKind::PlayEffect)) {
            paths.push_back(call.path);
        }
        return paths;
    }

    // A scene with one StageLayer named after it.
    engine::Scene* makeScene(const std::string& name) {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(StageLayer::create(&journal, name));
        return scene;
    }
    // Puts a factory in the scene table that builds a named scene and records its type, as the
    // game's scenes do while they are built; counts the builds.
    void registerScene(GameController::SceneType type, const std::string& name) {
        GameController::getInstance()->setSceneFactory(type, [this, type, name]() -> engine::Scene* {
            ++builds[type];
            buildTimes[type] = now();
            GameController::getInstance()->setCurrentSceneType(type);
            return makeScene(name);
        });
    }
    void registerAllScenes() {
        for (int type = 0; type < GameController::kNone; ++type) {
            registerScene(static_cast<GameController::SceneType>(type),
                          GameController::getInstance()->getSceneControllers()[type].name);
        }
    }
    // Runs the scene of that type as the first one and lets it come on stage.
    void startIn(GameController::SceneType type) {
        director->runWithScene(GameController::getInstance()->getSceneById(type));
        frames(1);
    }
    // The name of the StageLayer of the running scene, or "" when it has none.
    std::string runningName() const {
        engine::Scene* running = director->getRunningScene();
        if (!running || running->getChildren().empty()) {
            return "";
        }
        auto* layer = dynamic_cast<StageLayer*>(running->getChildren().front());
        return layer ? layer->getName() : "";
    }

    void writeFile(const std::string& path, const std::string& text) {
        const std::filesystem::path full = root / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full) << text;
    }
    void writePicture(const std::string& path, int width, int height, engine::Color4B color) {
        const std::filesystem::path full = root / path;
        std::filesystem::create_directories(full.parent_path());
        std::vector<uint8_t> pixels;
        for (int i = 0; i < width * height; ++i) {
            pixels.insert(pixels.end(), {color.r, color.g, color.b, color.a});
        }
        engine::Image image;
        image.initWithRawData(std::move(pixels), width, height);
        ASSERT_TRUE(image.saveToPng(full.string()));
    }
    // The curtain: one bone; "in" and "closed" last 10 frames, "out" 30 frames (0.5 s). With a
    // picture (GL tests only) the bone shows a 64 x 64 yellow square in the middle.
    void writeCurtainFixture(bool withPicture = false) {
        std::string displays;
        if (withPicture) {
            writePicture(kCurtainPicture, 64, 64, engine::Color4B(255, 255, 0, 255));
            displays = R"(, "displays": [ { "type": "image", "path": "ui/test_curtain.png" } ])";
        }
        writeFile(GameController::kCurtainFile, R"({
  "frameRate": 60,
  "armatures": [ { "name": "loading_motion",
    "bones": [ { "name": "curtain")" + displays + R"( } ],
    "movements": [ { "name": "in", "duration": 10 }, { "name": "closed", "duration": 10 },
                   { "name": "out", "duration": 30 } ] } ]
})");
        writeFile(GameController::kCurtainCloseSound, "");
        writeFile(GameController::kCurtainOpenSound, "");
    }

    engine::Director* director = nullptr;
    std::filesystem::path root;
    std::unique_ptr<FakeJavaSide> java;
    std::unique_ptr<engine::DirectorRendering> rendering;
    std::vector<std::string> journal;
    std::map<int, int> builds;
    std::map<int, double> buildTimes;
};

} // namespace gametest
