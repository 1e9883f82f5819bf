/*
 * Gives GUI tests a running scene with its own asset folder, store file and sound record, and a
 * clock that moves only when the test asks. SetUp resets the shared singletons, points them at the
 * temp folder and starts the scene; TearDown takes it all down in reverse of what depends on what.
 * In between, tests write assets, send touches and keys to the dispatcher and run frames.
 */
#pragma once

#include "Classes/GameController.h"
#include "Classes/codebase_mine/core/utils/KJAudioUtil.h"
#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "engine/2d/Director.h"
#include "engine/2d/DirectorRendering.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/EventKeyboard.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Touch.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/RecordingAudioBackend.h"
#include "engine/base/RefPtr.h"
#include "engine/base/UserDefault.h"
#include "engine/renderer/Image.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace gui_test {

// A running scene on a real GL frame (pictures need textures), the 640 x 960 design box, a temp
// asset root, a temp key-value store and a fresh audio recorder. Time runs only through frames.
class GuiStage : public ::testing::Test {
protected:
    void SetUp() override {
        director = engine::Director::getInstance();
        // The singletons live as long as the process, so state from an earlier test has to go
        // first.
        director->reset();
        rendering_ = engine::DirectorRendering::createHeadless("gui", 160, 240, 640, 960);
        // A fatal failure ends SetUp here; GoogleTest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(rendering_->isReady()) << "no OpenGL ES 2 through EGL";
        KJVisibleRect::setupVisibleRect(640, 960);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps runs of the same test in other build folders apart.
        std::string name = std::string("gui_") + std::to_string(::getpid()) + "_" + info->test_suite_name() +
                           "_" + info->name();
        // Parameterized tests have slashes in their names, which would turn one folder into nested
        // ones.
        std::replace(name.begin(), name.end(), '/', '_');
        root_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        engine::FileUtils::getInstance()->reset();
        engine::FileUtils::getInstance()->setAssetRoot(root_.string());
        engine::ArmatureDataManager::getInstance()->reset();
        engine::UserDefault::getInstance()->setFilePath((root_ / "store.kv").string());
        // Has to follow setFilePath, since it reloads the store and must read this test's file.
        newRun();
        scene_ = engine::Scene::create();
        director->runWithScene(scene_.get());
        frames(1);
        ASSERT_EQ(director->getRunningScene(), scene_.get());
    }

    void TearDown() override {
        // The scene, the director's state and the autorelease pool go before the GL frame, so
        // nodes and their textures are released while it still exists.
        scene_ = nullptr;
        director->reset();
        engine::AutoreleasePool::getInstance()->clear();
        rendering_.reset();
        // The controller outlives the test and must not keep a pointer to a layer that went with
        // the scene.
        GameController::getInstance()->setCurrentUILayer(nullptr);
        GameController::getInstance()->setCurrentSceneType(GameController::kNone);
        GameController::getInstance()->setExitAnimateDelegate(nullptr);
        GameController::getInstance()->resetSceneTable();
        KJAudioUtil::destroyInstance();
        engine::ArmatureDataManager::getInstance()->reset();
        engine::FileUtils::getInstance()->reset();
        std::filesystem::remove_all(root_);
    }

    // A new run of the game: the store read again from its file, the audio engine fresh.
    void newRun() {
        // The old audio helper goes before the engine is reset. The switches load last, into a new
        // instance, once the store has been read again.
        KJAudioUtil::destroyInstance();
        engine::UserDefault::getInstance()->reload();
        engine::AudioEngine::getInstance()->reset();
        KJAudioUtil::getInstance()->loadSwitches();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            director->mainLoop();
        }
    }
    // Counts 60 frames to the second. Rounding makes 0.15 s 9 frames even if the product falls a
    // hair below 9.
    void seconds(double s) { frames(static_cast<int>(std::lround(s * 60.0))); }

    // A flat PNG of that size under the asset root.
    void picture(const std::string& path, int width, int height) {
        const std::filesystem::path full = root_ / path;
        std::filesystem::create_directories(full.parent_path());
        engine::Image image;
        image.initWithRawData(std::vector<uint8_t>(static_cast<size_t>(width * height * 4), 200), width,
                              height);
        ASSERT_TRUE(image.saveToPng(full.string())) << full;
    }
    void file(const std::string& path, const std::string& text) {
        const std::filesystem::path full = root_ / path;
        std::filesystem::create_directories(full.parent_path());
        // Replaces an existing file. The temporary stream closes at the end of the statement, so
        // the text can be read as soon as the call returns.
        std::ofstream(full) << text;
    }

    void touch(engine::TouchPhase phase, engine::Vec2 point) {
        director->getEventDispatcher()->dispatchTouch(phase, 0, point);
    }
    // No frame runs between the two phases, so nothing that waits for time to pass can happen
    // during the tap.
    void tap(engine::Vec2 point) {
        touch(engine::TouchPhase::Began, point);
        touch(engine::TouchPhase::Ended, point);
    }
    void backKey() {
        director->getEventDispatcher()->dispatchKey(engine::KeyCode::Back, true);
        director->getEventDispatcher()->dispatchKey(engine::KeyCode::Back, false);
    }

    // Paths of the effects played since the last call.
    std::vector<std::string> takeSounds() {
        engine::RecordingAudioBackend* audio = engine::AudioEngine::getInstance()->getRecordingBackend();
        std::vector<std::string> paths;
        for (const auto& call : audio->callsOfKind(engine::RecordingAudioBackend::CallKind::PlayEffect)) {
            paths.push_back(call.path);
        }
        audio->clearCalls();
        return paths;
    }

    // Lets a scene change asked of the controller run to its end (the next scene built).
    void finishSceneChange() {
        // Stops after 600 frames, ten seconds, so a change that never ends fails the check below
        // instead of hanging the test.
        for (int i = 0; i < 60 * 10 && GameController::getInstance()->isChangingScene(); ++i) {
            frames(1);
        }
        ASSERT_FALSE(GameController::getInstance()->isChangingScene());
        seconds(2.0);
    }

    engine::Scene* scene() const { return scene_.get(); }

    engine::Director* director = nullptr;
    std::unique_ptr<engine::DirectorRendering> rendering_;
    engine::RefPtr<engine::Scene> scene_;
    std::filesystem::path root_;
};

} // namespace gui_test
