#pragma once

// The game launched as the player launches it, for the benchmarks of game scenes: a headless GL
// frame, the content pack as the asset root, GameApp's launch, and no Java side (every platform
// call answers its default). Log lines are counted and their distinct texts kept, not printed,
// so they neither cost terminal time inside a frame nor grow without bound.
//
// Each frame's draw step ends with glFinish: swapping a pbuffer does nothing, and without a finish
// llvmpipe queues dozens of frames and rasterizes them all inside one later draw call, so single
// frames would look cheap and every fiftieth one would pay for the rest. The game links GL only
// through libgame.so, so glFinish is looked up in the process instead of linking GL again.

#include "Classes/GameApp.h"
#include "Classes/GameController.h"
#include "Classes/LoadingLayerBase.h"
#include "Classes/SceneController.h"
#include "Classes/SceneRegistry.h"
#include "Classes/platform/android/BannerVisibiltyService.h"
#include "engine/2d/Director.h"
#include "engine/2d/DirectorRendering.h"
#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/UserDefault.h"

#include "ContentPackPaths.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace gamebench {

// The scenes a benchmark covers, in order. A scene whose class is written joins with one row; a
// scene that no row of the scene table leads to has the type kNone and is built by its class name.
struct SceneRow {
    GameController::SceneType type;
    const char* name;
};
inline constexpr SceneRow kScenes[] = {
    {GameController::kHomeScene, "HomeScene"},
    {GameController::kReceptionScene, "ReceptionScene"},
    {GameController::kMapScene, "MapScene"},
    {GameController::kBathScene, "BathScene"},
    {GameController::kSpaScene, "SpaScene"},
    // After the map, which builds the dressed model the room shows.
    {GameController::kDressUpScene, "DressUpScene"},
    {GameController::kNone, "HiddScene"},
};

// The row's scene, built as the game builds it: by the scene table's factory for its type, or by
// its class name (as the player's --scene does) when it has no type.
inline engine::Scene* buildRowScene(const SceneRow& row) {
    if (row.type == GameController::kNone) {
        return SceneRegistry::getInstance()->create(row.name);
    }
    return GameController::getInstance()->getSceneById(row.type);
}

inline constexpr double kFrameBudgetMs = 1000.0 / 60.0;

class GameBenchSession {
public:
    // Frame size in pixels; the game's design box is 640 x 960 points.
    GameBenchSession(const std::string& name, int frameWidth, int frameHeight) {
        engine::Log::setSink(
            [this](engine::LogPriority priority, std::string_view tag, std::string_view message) {
                ++lineCounts_[priority];
                if (priority >= engine::LogPriority::Warn && distinctLines_.size() < kMaxDistinctLines) {
                    distinctLines_.insert(std::string(engine::Log::priorityName(priority)) + " " +
                                          std::string(tag) + ": " + std::string(message));
                }
            });
        director_ = engine::Director::getInstance();
        director_->reset();

        folder_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "writable");
        engine::FileUtils::getInstance()->reset();
        engine::FileUtils::getInstance()->setAssetRoot(ContentPackPaths::kAssetRoot);
        engine::FileUtils::getInstance()->setWritablePath((folder_ / "writable").string());
        engine::UserDefault::getInstance()->setFilePath((folder_ / "writable" / "UserDefault.kv").string());
        engine::UserDefault::getInstance()->reload();

        rendering_ = engine::DirectorRendering::createHeadless(name, frameWidth, frameHeight,
                                                               GameApp::kDesignWidth, GameApp::kDesignHeight);
        if (!rendering_->isReady()) {
            return;
        }
        finish_ = reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, "glFinish"));
        engine::DirectorRendering* rendering = rendering_.get();
        void (*finish)() = finish_;
        director_->setDrawHook([rendering, finish] {
            rendering->drawFrame();
            if (finish != nullptr) {
                finish();
            }
        });
        const auto start = std::chrono::steady_clock::now();
        launched_ = app_.onLaunch();
        frames(1);
        launchMs_ =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        launched_ = launched_ && director_->getRunningScene() != nullptr;
    }

    ~GameBenchSession() {
        // Game objects holding textures go while the GL context is still there.
        director_->reset();
        LoadingLayerBase::_adInstance = nullptr;
        SceneController::destroyInstance();
        GameController::destroyInstance();
        BannerVisibiltyService::destroyInstance();
        engine::AutoreleasePool::getInstance()->clear();
        rendering_.reset();
        engine::FileUtils::getInstance()->reset();
        engine::Log::setSink(nullptr);
        std::filesystem::remove_all(folder_);
    }

    GameBenchSession(const GameBenchSession&) = delete;
    GameBenchSession& operator=(const GameBenchSession&) = delete;

    bool isReady() const { return launched_ && finish_ != nullptr; }
    engine::Director* director() const { return director_; }
    engine::Renderer* renderer() const { return rendering_->getRenderer(); }
    // Wall time of GameApp's launch and its first frame, which builds the home scene cold.
    double launchMs() const { return launchMs_; }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            director_->mainLoop();
        }
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

    // Replaces the running scene with the one given and runs frames until it is on stage; false
    // when it did not arrive within a second.
    bool replaceWith(engine::Scene* scene) {
        if (scene == nullptr) {
            return false;
        }
        director_->replaceScene(scene);
        for (int i = 0; i < 60 && director_->getRunningScene() != scene; ++i) {
            director_->mainLoop();
        }
        return director_->getRunningScene() == scene;
    }

    long lineCount(engine::LogPriority priority) const {
        const auto found = lineCounts_.find(priority);
        return found == lineCounts_.end() ? 0 : found->second;
    }

    // The distinct warnings and errors seen, on stderr, for the reader of the numbers.
    void printWarnings() const {
        std::fprintf(stderr, "log lines: %ld warnings, %ld errors\n", lineCount(engine::LogPriority::Warn),
                     lineCount(engine::LogPriority::Error));
        for (const std::string& line : distinctLines_) {
            std::fprintf(stderr, "  %s\n", line.c_str());
        }
    }

private:
    static constexpr std::size_t kMaxDistinctLines = 40;

    engine::Director* director_ = nullptr;
    std::filesystem::path folder_;
    std::unique_ptr<engine::DirectorRendering> rendering_;
    GameApp app_;
    bool launched_ = false;
    double launchMs_ = 0.0;
    void (*finish_)() = nullptr;
    std::map<engine::LogPriority, long> lineCounts_;
    std::set<std::string> distinctLines_;
};

} // namespace gamebench
