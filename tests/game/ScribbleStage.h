#pragma once

#include "WidgetStageFixture.h"
#include "tests/engine/RenderingFixture.h"

#include "Classes/components/scribble/ScribbleNode.h"
#include "engine/base/Color.h"
#include "engine/renderer/Image.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// A GL stage for the painting canvases, with pictures drawn from a function of (column, row from
// the top) and the canvas picture read back pixel by pixel (rows counted from the bottom, as the
// canvas's own space counts them).
class ScribbleStage : public WidgetStageFixture {
protected:
    std::string drawnPicture(const std::string& name, int width, int height,
                             const std::function<engine::Color4B(int, int)>& pixel) {
        const std::filesystem::path path = root_ / name;
        std::filesystem::create_directories(path.parent_path());
        std::vector<uint8_t> rgba;
        rgba.reserve(static_cast<size_t>(width * height * 4));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const engine::Color4B c = pixel(x, y);
                rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
            }
        }
        engine::Image image;
        image.initWithRawData(rgba, width, height);
        EXPECT_TRUE(image.saveToPng(path.string())) << path;
        return name;
    }

    // The canvas pixel at (x, y), y counted upwards from the bottom row.
    static engine::Color4B canvasPixel(const ScribbleNode* node, int x, int y) {
        engine::RefPtr<engine::Image> image = node->getCanvas()->newImage();
        return image->getPixel(x, image->getHeight() - 1 - y);
    }

    // Pixels of the canvas whose alpha is above the threshold.
    static int paintedPixels(const ScribbleNode* node, int threshold = 0) {
        engine::RefPtr<engine::Image> image = node->getCanvas()->newImage();
        int count = 0;
        for (int y = 0; y < image->getHeight(); ++y) {
            for (int x = 0; x < image->getWidth(); ++x) {
                count += image->getPixel(x, y).a > threshold ? 1 : 0;
            }
        }
        return count;
    }

    static ::testing::AssertionResult pixelNear(engine::Color4B actual, engine::Color4B expected,
                                                int tolerance = 3) {
        return engine::testing_support::colorNear(actual, expected, tolerance);
    }
};
