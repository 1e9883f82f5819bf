/*
 * Stages a headless GL scene for a test, feeds it touches, steps its frames and reads its pixels
 * back. The director, FileUtils, TextureCache, the main-thread queue and the autorelease pool are
 * shared by the whole process, so state is reset both before and after a test. A test sends
 * touches through the director's event dispatcher, turns the main loop by hand, then samples
 * drawFrame() with at() and compares with near(). A derived fixture has to run this SetUp before
 * it makes pictures or nodes.
 */
#pragma once

#include "tests/support/TestFolder.h"

#include "engine/2d/Director.h"
#include "engine/2d/DirectorRendering.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Color.h"
#include "engine/base/FileUtils.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/TextureCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A running scene drawn into a real 320 x 480 GL frame that shows the 640 x 960 design box (two
// points a pixel), a manual clock, and a temp asset root for fixture pictures.
class WidgetStageFixture : public ::testing::Test {
protected:
    static constexpr int kFrameWidth = 320;
    static constexpr int kFrameHeight = 480;
    static constexpr float kDesignWidth = 640.0f;
    static constexpr float kDesignHeight = 960.0f;

    void SetUp() override { setUpStage(kFrameWidth, kFrameHeight, kDesignWidth, kDesignHeight); }

    // Takes the sizes as arguments so that a derived fixture can stage another frame or design
    // box. A failed ASSERT_TRUE returns from here, so the steps below do not run without GL; gtest
    // then skips the test body but still calls TearDown.
    void setUpStage(int frameWidth, int frameHeight, float designWidth, float designHeight) {
        director = engine::Director::getInstance();
        director->reset();
        // Destroys a previous rendering first; plain assignment would build the new one while the
        // old one still lived.
        rendering_.reset();
        rendering_ = engine::DirectorRendering::createHeadless("widgets", frameWidth, frameHeight,
                                                               designWidth, designHeight);
        ASSERT_TRUE(rendering_->isReady()) << "no OpenGL ES 2 through EGL";
        root_ = testfs::freshTestFolder("gwidgets-");
        engine::FileUtils::getInstance()->reset();
        engine::FileUtils::getInstance()->setAssetRoot(root_.string());
        scene_ = engine::Scene::create();
        director->runWithScene(scene_.get());
        frames(1);
    }

    void TearDown() override {
        // The fixture's own reference goes first, so it does not keep the scene alive past the
        // director's reset.
        scene_ = nullptr;
        director->reset();
        engine::TextureCache::getInstance()->stopAsync();
        engine::MainThreadQueue::instance().clear();
        engine::AutoreleasePool::getInstance()->clear();
        // Textures go while rendering_ still exists, because GL objects are deleted through a live
        // context.
        engine::TextureCache::getInstance()->removeAllTextures();
        rendering_.reset();
        engine::FileUtils::getInstance()->reset();
        std::filesystem::remove_all(root_);
    }

    engine::Scene* scene() const { return scene_.get(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            director->mainLoop();
        }
    }

    // A flat picture under the asset root; returns its relative name.
    std::string picture(const std::string& name, int width, int height, engine::Color4B color) {
        // The name may hold subfolders: "zoom/photo.png" makes the zoom folder first.
        const std::filesystem::path path = root_ / name;
        std::filesystem::create_directories(path.parent_path());
        std::vector<uint8_t> rgba;
        rgba.reserve(static_cast<size_t>(width * height * 4));
        for (int i = 0; i < width * height; ++i) {
            rgba.insert(rgba.end(), {color.r, color.g, color.b, color.a});
        }
        engine::Image image;
        image.initWithRawData(rgba, width, height);
        // EXPECT, not ASSERT, because a gtest ASSERT needs a function that returns void.
        EXPECT_TRUE(image.saveToPng(path.string())) << path;
        return name;
    }

    // Runs no frame itself. The id tells fingers apart, so a second finger needs an id other than
    // the default 0.
    void touch(engine::TouchPhase phase, int id, engine::Vec2 point) {
        director->getEventDispatcher()->dispatchTouch(phase, id, point);
    }
    void down(engine::Vec2 point, int id = 0) { touch(engine::TouchPhase::Began, id, point); }
    void move(engine::Vec2 point, int id = 0) { touch(engine::TouchPhase::Moved, id, point); }
    void up(engine::Vec2 point, int id = 0) { touch(engine::TouchPhase::Ended, id, point); }
    void cancel(engine::Vec2 point, int id = 0) { touch(engine::TouchPhase::Cancelled, id, point); }

    // A straight drag in equal steps, one frame after each move.
    void dragSteps(engine::Vec2 from, engine::Vec2 to, int steps, int id = 0) {
        // Sends moves alone: the caller puts down() before and up() after. Counting from 1 skips
        // the start point, so 0 to 100 in 4 steps moves to 25, 50, 75 and 100. Zero steps send
        // nothing.
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            move(from + (to - from) * t, id);
            frames(1);
        }
    }

    // One frame drawn and read back upright.
    engine::RefPtr<engine::Image> drawFrame() {
        director->mainLoop();
        return rendering_->readFrame();
    }

    // The pixel under a design point.
    engine::Color4B at(const engine::Image& frame, float x, float y) const {
        // Design y grows upwards while image rows count from the top, hence the flip. With the
        // default sizes (122, 282) gives column 61 and 141 rows up, which is row 480 - 1 - 141 =
        // 338. A point on the right or top edge of the design box falls one pixel outside the
        // frame.
        const engine::Size design = director->getWinSize();
        const int px = static_cast<int>(std::floor(x * static_cast<float>(frame.getWidth()) / design.width));
        const int pyUp =
            static_cast<int>(std::floor(y * static_cast<float>(frame.getHeight()) / design.height));
        return frame.getPixel(px, frame.getHeight() - 1 - pyUp);
    }

    // Alpha is not compared. The bytes are promoted to int before the subtraction, so 40 against
    // 48 differs by -8 and passes, and 49 fails.
    static bool near(engine::Color4B a, engine::Color4B b, int tolerance = 8) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }

    engine::Director* director = nullptr;
    std::filesystem::path root_;

private:
    std::unique_ptr<engine::DirectorRendering> rendering_;
    engine::RefPtr<engine::Scene> scene_;
};
