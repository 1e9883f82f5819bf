#pragma once

#include "engine/2d/Director.h"
#include "engine/2d/DirectorRendering.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/GLView.h"
#include "engine/base/NullGLView.h"
#include "tests/bridge/JavaSideTest.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

// The real Java side under a running engine: a fresh Director whose frames run on its manual clock
// (1/60 s each), the 640 x 960 design box and an empty temp asset root. The view has no GL unless
// the test draws pictures (textures need a GL context), then it is a headless GL frame.
class JavaStageTest : public JavaSideTest {
protected:
    static constexpr int kFrameWidth = 640;
    static constexpr int kFrameHeight = 960;

    // Whether this fixture needs textures.
    virtual bool drawsPictures() const { return false; }

    void SetUp() override {
        JavaSideTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        director = engine::Director::getInstance();
        director->reset();
        if (drawsPictures()) {
            rendering_ = engine::DirectorRendering::createHeadless("bridge", kFrameWidth, kFrameHeight,
                                                                   kFrameWidth, kFrameHeight);
            ASSERT_TRUE(rendering_->isReady()) << "no OpenGL ES 2 through EGL";
        } else {
            director->setOpenGLView(engine::NullGLView::create("bridge", kFrameWidth, kFrameHeight));
            director->getOpenGLView()->setDesignResolutionSize(kFrameWidth, kFrameHeight,
                                                               engine::ResolutionPolicy::NO_BORDER);
        }
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps runs in other build folders apart.
        std::string name =
            "bridge-stage-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        root = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        engine::FileUtils::getInstance()->reset();
        engine::FileUtils::getInstance()->setAssetRoot(root.string());
    }

    void TearDown() override {
        if (!director) {
            JavaSideTest::TearDown();
            return;
        }
        director->reset();
        engine::AutoreleasePool::getInstance()->clear();
        rendering_.reset();
        director->setOpenGLView(nullptr);
        engine::FileUtils::getInstance()->reset();
        std::filesystem::remove_all(root);
        JavaSideTest::TearDown();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            director->mainLoop();
        }
    }
    // Frames covering that many seconds of the manual clock.
    void seconds(double s) { frames(static_cast<int>(std::lround(s * 60.0))); }

    engine::Director* director = nullptr;
    std::filesystem::path root;

private:
    std::unique_ptr<engine::DirectorRendering> rendering_;
};
