#pragma once

#include "SceneStage.h"
#include "tests/engine/RenderingFixture.h"

#include "Classes/GameController.h"
#include "Classes/GameData.h"
#include "Classes/components/GridView.h"
#include "Classes/components/ItemGridAdapter.h"
#include "Classes/components/runtimetool/Tool.h"
#include "Classes/components/runtimetool/ToolManager.h"
#include "Classes/components/runtimetool/ToolPageControl.h"
#include "Classes/scene/MakeUpScene.h"
#include "ContentPackPaths.h"
#include "engine/2d/Director.h"
#include "engine/2d/DirectorRendering.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/armature/DisplayManager.h"
#include "engine/base/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/TextureCache.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace scenetest {

// The make-up room on the generated content pack with guest 0 and her dressed model built, on a
// 320 x 480 frame (2:3, so design points are world points). The map is a stand-in that records
// it was built; so is the dress-up room unless a test asks for the real one.
class MakeUpStage : public SceneStage {
protected:
    void SetUp() override {
        SceneStage::SetUp();
        rendering.reset();
        rendering = engine::DirectorRendering::createHeadless("makeup", 320, 480, 640, 960);
        ASSERT_TRUE(rendering->isReady());
        engine::FileUtils::getInstance()->setAssetRoot(ContentPackPaths::kAssetRoot);
        // As the game's launch adds it: the make-up pictures are named without it.
        engine::FileUtils::getInstance()->setSearchPaths({"content/"});
        GameData::getInstance()->clearAllData();
        GameData::getInstance()->setModelId(0);
        GameData::getInstance()->initGameArmature();
        registerScene(GameController::kMapScene, "map");
        registerScene(GameController::kDressUpScene, "dress");
    }
    void TearDown() override {
        ToolManager::destroyInstance();
        SceneStage::TearDown();
        engine::FileUtils::getInstance()->setSearchPaths({});
    }

    // The room as the scene table builds it; unless asked not to, the guide is tapped away after
    // 2 s and the bar's glide and the tray's rise have ended when this returns.
    MakeUpScene* enterRoom(bool waitForGuide = true) {
        director->runWithScene(GameController::getInstance()->getSceneById(GameController::kMakeUpScene));
        frames(1);
        room = runningLayer<MakeUpScene>();
        if (room && waitForGuide) {
            seconds(2.1);
            tap(engine::Vec2(320.0f, 480.0f));
            seconds(1.5);
        }
        return room;
    }

    engine::Armature* model() const { return room->getModel(); }
    static engine::Armature* dressed() { return GameData::getInstance()->getGameArmature(); }
    ToolPageControl* bar() const { return room->getToolBar(); }
    Tool* tool(int page, int index) const { return bar()->getTool(page, index); }
    // A swipe of the bar onto the page, as a release that turns it reports it, then its glide.
    void swipeTo(int page) {
        bar()->scrollToPage(page, true);
        seconds(0.3);
    }
    void tapTool(int page, int index) { tap(centreOf(tool(page, index)->getNormalSprite())); }
    // The grid's cell of item n (from 1) tapped, once the grid has slid in.
    void tapItem(long n) {
        GridView* grid = room->getGridView();
        engine::Node* cell = room->getGridAdapter()->getItem(n);
        ASSERT_NE(cell, nullptr) << "no item " << n;
        for (float offset : {0.0f, grid->getMaxOffset()}) {
            if (!grid->getViewRect().containsPoint(centreOf(cell))) {
                grid->setContentOffset(offset);
            }
        }
        tap(centreOf(cell));
    }
    // The tool picked up and dragged through the armature points, released at the last.
    void stroke(Tool* used, const std::vector<engine::Vec2>& armaturePoints) {
        const engine::Vec2 from = centreOf(used->getNormalSprite());
        touch(engine::TouchPhase::Began, from);
        const engine::Vec2 first = onModel(armaturePoints.front());
        for (int step = 1; step <= 12; ++step) {
            touch(engine::TouchPhase::Moved, from + (first - from) * (static_cast<float>(step) / 12.0f));
        }
        engine::Vec2 last = first;
        for (const engine::Vec2& point : armaturePoints) {
            const engine::Vec2 to = onModel(point);
            for (int step = 1; step <= 6; ++step) {
                touch(engine::TouchPhase::Moved, last + (to - last) * (static_cast<float>(step) / 6.0f));
            }
            last = to;
        }
        touch(engine::TouchPhase::Ended, last);
        seconds(0.5);
    }
    // Where the tool's response point must be for its stroke to land on the armature point.
    engine::Vec2 onModel(engine::Vec2 armaturePoint) const {
        return model()->convertToWorldSpace(armaturePoint);
    }

    static engine::Node* display(engine::Armature* armature, const std::string& bone) {
        engine::Bone* found = armature ? armature->getBone(bone) : nullptr;
        return found ? found->getDisplayManager()->getDisplayRenderNode() : nullptr;
    }
    // The bone shows that picture (its shown display is a sprite on that texture).
    static bool shows(engine::Armature* armature, const std::string& bone, const std::string& path) {
        auto* sprite = dynamic_cast<engine::Sprite*>(display(armature, bone));
        engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(path);
        return sprite != nullptr && texture != nullptr && sprite->getTexture() == texture;
    }
    // Shown and not faded out.
    static bool visible(engine::Armature* armature, const std::string& bone) {
        engine::Node* node = display(armature, bone);
        return node != nullptr && node->getOpacity() > 0;
    }
    // A picture of the pack read back, rows top-down.
    static engine::Color4B packColour(const std::string& path) {
        engine::Image image;
        const std::string full = engine::FileUtils::getInstance()->fullPathForFilename(path);
        if (!image.initWithImageFile(full)) {
            return {};
        }
        return image.getPixel(image.getWidth() / 2, image.getHeight() / 2);
    }
    // The sprite as it shows, drawn alone at its own size with its origin at the corner; rows top-down.
    static engine::RefPtr<engine::Image> drawn(engine::Sprite* sprite) {
        const engine::Size size = sprite->getContentSize();
        engine::RenderTexture* texture =
            engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
        if (texture == nullptr) {
            return nullptr;
        }
        sprite->setAnchorPoint(engine::Vec2::ZERO);
        sprite->setPosition(engine::Vec2::ZERO);
        texture->beginWithClear(0, 0, 0, 0);
        texture->visitNode(sprite);
        texture->end();
        return texture->newImage();
    }

    MakeUpScene* room = nullptr;
};

} // namespace scenetest
