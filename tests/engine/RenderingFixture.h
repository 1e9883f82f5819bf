#pragma once

#include "tests/support/TestFolder.h"

#include "engine/2d/Director.h"
#include "engine/2d/DirectorRendering.h"
#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Color.h"
#include "engine/base/GLView.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/renderer/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace testing_support {

inline std::string describe(const Color4B& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

// Channels equal within a tolerance (filtering and 8-bit rounding).
inline ::testing::AssertionResult colorNear(const Color4B& actual, const Color4B& expected,
                                            int tolerance = 6) {
    const int worst = std::max({std::abs(actual.r - expected.r), std::abs(actual.g - expected.g),
                                std::abs(actual.b - expected.b), std::abs(actual.a - expected.a)});
    if (worst <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel " << describe(actual) << " is not " << describe(expected)
                                         << " (within " << tolerance << ")";
}

// A picture whose pixels come from a function of (column, row from the top), written as PNG.
inline std::string writePicture(const std::filesystem::path& path, int width, int height,
                                const std::function<Color4B(int, int)>& pixel) {
    std::vector<uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(width * height * 4));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Color4B c = pixel(x, y);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    Image image;
    image.initWithRawData(rgba, width, height);
    EXPECT_TRUE(image.saveToPng(path.string())) << path;
    return path.string();
}

// A real GL frame of 160 x 240 pixels showing the 640 x 960 design box (4 points per pixel), the
// Director drawing into it, a running scene and a temp folder.
class RenderingTest : public ::testing::Test {
protected:
    static constexpr int kFrameWidth = 160;
    static constexpr int kFrameHeight = 240;
    static constexpr float kDesignWidth = 640.0f;
    static constexpr float kDesignHeight = 960.0f;

    void SetUp() override {
        Director::getInstance()->reset();
        rendering_ = DirectorRendering::createHeadless("rendering test", kFrameWidth, kFrameHeight,
                                                       kDesignWidth, kDesignHeight);
        ASSERT_TRUE(rendering_->isReady()) << "no OpenGL ES 2 through EGL";
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_.get());
        folder_ = testfs::freshTestFolder("render-");
    }

    void TearDown() override {
        scene_ = nullptr;
        Director::getInstance()->reset();
        rendering_.reset();
        AutoreleasePool::getInstance()->clear();
        std::filesystem::remove_all(folder_);
    }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    // One Director frame, then the frame read back upright.
    RefPtr<Image> drawFrame() {
        Director::getInstance()->mainLoop();
        return rendering_->readFrame();
    }

    // The frame pixel under a design point (the design box fills the frame: 4 points a pixel).
    static Color4B at(const Image& frame, float designX, float designY) {
        const int x = static_cast<int>(std::floor(designX * kFrameWidth / kDesignWidth));
        const int yUp = static_cast<int>(std::floor(designY * kFrameHeight / kDesignHeight));
        return frame.getPixel(x, kFrameHeight - 1 - yUp);
    }

    // Pixels of the frame that are not the clear colour (opaque black).
    static int countNonBlack(const Image& frame) {
        int count = 0;
        for (int y = 0; y < frame.getHeight(); ++y) {
            for (int x = 0; x < frame.getWidth(); ++x) {
                const Color4B c = frame.getPixel(x, y);
                count += (c.r > 8 || c.g > 8 || c.b > 8) ? 1 : 0;
            }
        }
        return count;
    }

    Scene* scene() const { return scene_.get(); }

    std::unique_ptr<DirectorRendering> rendering_;
    RefPtr<Scene> scene_;
    std::filesystem::path folder_;
};

} // namespace testing_support
} // namespace engine
