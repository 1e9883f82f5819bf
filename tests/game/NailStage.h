#pragma once

#include "ContentPackPaths.h"
#include "SceneStage.h"

#include "Classes/components/NailDecoSprite.h"
#include "Classes/components/scribble/ScribbleShapeNode.h"
#include "Classes/scene/nail/FingerLayer.h"
#include "Classes/scene/nail/NailController.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace nailtest {

// The nail studio on the generated content pack. A finger layer stands at the screen's middle with
// its nail at world (253..373, 465..625): the finger picture (260 x 760) is centred on (320, 300),
// the nail box (120 x 160) stands 545 points up it, 7 points left of its middle.
class NailStage : public scenetest::SceneStage {
protected:
    static constexpr float kNailLeft = 253.0f;
    static constexpr float kNailBottom = 465.0f;
    static constexpr float kNailWidth = 120.0f;
    static constexpr float kNailHeight = 160.0f;

    void SetUp() override {
        SceneStage::SetUp();
        engine::FileUtils::getInstance()->setAssetRoot(ContentPackPaths::kAssetRoot);
        engine::FileUtils::getInstance()->addSearchPath("content/", false);
        FingerLayer::_bFirstTips = true;
        NailDecoSprite::isHasDecoSelect = false;
        // The Java side counts the files of the pack's folders.
        java->answerNumber("SystemFunction.listAssetFiles", [](const std::vector<std::string>& args) {
            const std::filesystem::path folder =
                std::filesystem::path(ContentPackPaths::kAssetRoot) / args.at(0);
            std::error_code error;
            int count = 0;
            for (auto it = std::filesystem::directory_iterator(folder, error);
                 !error && it != std::filesystem::directory_iterator(); ++it) {
                count += it->is_regular_file() ? 1 : 0;
            }
            return count;
        });
        srand48(7);
    }
    void TearDown() override {
        director->reset();
        NailController::destroyInstance();
        FingerLayer::_bFirstTips = true;
        SceneStage::TearDown();
    }

    static engine::Vec2 nailPoint(float fx, float fy) {
        return {kNailLeft + fx * kNailWidth, kNailBottom + fy * kNailHeight};
    }
    // A finger on a running scene of its own.
    FingerLayer* fingerOnStage(FingerLayer* finger) {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(finger);
        director->runWithScene(scene);
        frames(1);
        return finger;
    }
    // A stroke across the nail's middle, from left to right, one move a frame.
    void strokeAcrossNail(float fy = 0.5f) {
        touch(engine::TouchPhase::Began, nailPoint(0.1f, fy));
        for (int step = 1; step <= 8; ++step) {
            touch(engine::TouchPhase::Moved, nailPoint(0.1f + 0.1f * static_cast<float>(step), fy));
        }
        touch(engine::TouchPhase::Ended, nailPoint(0.9f, fy));
    }

    // Pixel (x, y) of a picture read back upright, y counted from the bottom row.
    static engine::Color4B pixelOf(const engine::Image& image, int x, int y) {
        return image.getPixel(x, image.getHeight() - 1 - y);
    }
    static engine::Color4B canvasPixel(FingerLayer* finger, int x, int y) {
        engine::RefPtr<engine::Image> image = finger->getScribbleShapeNode()->getCanvas()->newImage();
        return pixelOf(*image, x, y);
    }
    // Pixel (x, y) of a rendered nail, y counted from the nail's root.
    static engine::Color4B nailPixel(engine::RenderTexture* nail, int x, int y) {
        engine::RefPtr<engine::Image> image = nail->newImage();
        return pixelOf(*image, x, y);
    }
    static bool near(engine::Color4B actual, engine::Color4B expected, int tolerance = 4) {
        return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
               std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance;
    }
    static bool shows(engine::Sprite* sprite, const std::string& picture) {
        return sprite && sprite->getTexture() &&
               sprite->getTexture() == engine::TextureCache::getInstance()->addImage(picture);
    }
};

} // namespace nailtest
