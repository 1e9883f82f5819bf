#pragma once

#include "ContentPackPaths.h"
#include "SceneStage.h"

#include "Classes/GameData.h"
#include "Classes/components/GridView.h"
#include "Classes/scene/DressUpScene.h"
#include "engine/2d/Sprite.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/base/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/ScrollView.h"

#include <string>

namespace scenetest {

// The dress-up room on the generated content pack, with guest 0 dressed by the map's build of
// the shared model, on a 320 x 480 frame. The photo booth and the map are stand-ins that only
// record that they were built, so a test sees where "next" and the back key lead.
class DressUpStage : public SceneStage {
protected:
    void SetUp() override {
        SceneStage::SetUp();
        // The old context goes first, so the new one stays current.
        rendering.reset();
        rendering = engine::DirectorRendering::createHeadless("dress", 320, 480, 640, 960);
        ASSERT_TRUE(rendering->isReady());
        engine::FileUtils::getInstance()->setAssetRoot(ContentPackPaths::kAssetRoot);
        DressUpScene::_hintPending = true;
        GameData::getInstance()->clearAllData();
        GameData::getInstance()->setModelId(0);
        GameData::getInstance()->initGameArmature();
        registerScene(GameController::kPhotoScene, "photo");
        registerScene(GameController::kMapScene, "map");
    }
    void TearDown() override {
        DressUpScene::_hintPending = true;
        SceneStage::TearDown();
    }

    static GameData* data() { return GameData::getInstance(); }
    static engine::Armature* model() { return data()->getGameArmature(); }

    // The room as the scene table builds it, run as the first scene; unless asked not to, its guide
    // is tapped away after 2 s and the entry animation has played when this returns.
    DressUpScene* enterRoom(bool waitForGuide = true) {
        engine::Scene* scene = GameController::getInstance()->getSceneById(GameController::kDressUpScene);
        if (director->getRunningScene()) {
            director->replaceScene(scene);
        } else {
            director->runWithScene(scene);
        }
        frames(1);
        room = runningLayer<DressUpScene>();
        if (room && waitForGuide) {
            seconds(2.1);
            tap(engine::Vec2(320.0f, 480.0f));
            // The guide's exit, then the category bar's 1.5 s glide.
            seconds(1.9);
        }
        return room;
    }

    // The bar scrolled so the category's box shows, and the box tapped; the grid has slid in and
    // scrolled back to its start.
    void openCategory(const std::string& category) {
        engine::CheckBox* box = boxOf(category);
        ASSERT_NE(box, nullptr) << category;
        engine::ScrollView* bar = room->getScrollView();
        const float x = box->getPosition().x;
        const float shift = std::min(0.0f, 300.0f - x);
        bar->setInnerContainerPosition(engine::Vec2(shift, 0.0f));
        tap(centreOf(box));
        seconds(1.0);
    }
    engine::CheckBox* boxOf(const std::string& category) const {
        for (engine::CheckBox* box : room->getCategoryBoxes()) {
            if (box->getName() == category) {
                return box;
            }
        }
        return nullptr;
    }
    // The grid cell of item n (from 1), in world points; the grid is scrolled to its far end when
    // the cell lies beyond its view.
    engine::Vec2 cellCentre(long n) const {
        GridView* grid = room->getGridView();
        engine::Node* cell = room->getGridAdapter()->getItem(n);
        if (cell && !grid->getViewRect().containsPoint(centreOf(cell))) {
            grid->setContentOffset(grid->getMaxOffset());
        }
        return cell ? centreOf(cell) : engine::Vec2(-1.0f, -1.0f);
    }
    void tapItem(long n) { tap(cellCentre(n)); }
    // Finger 0 from the point through the steps, one frame each; released only when asked.
    void drag(engine::Vec2 from, const std::vector<engine::Vec2>& steps, bool release = true) {
        touch(engine::TouchPhase::Began, from);
        for (const engine::Vec2& step : steps) {
            from = from + step;
            touch(engine::TouchPhase::Moved, from);
        }
        if (release) {
            touch(engine::TouchPhase::Ended, from);
        }
    }

    // The bone shows that picture file (its shown display is a sprite on that texture).
    static bool shows(const std::string& bone, const std::string& path) {
        engine::Sprite* sprite = shownSprite(bone);
        engine::Texture2D* texture = engine::TextureCache::getInstance()->getTextureForKey(path);
        return sprite != nullptr && texture != nullptr && sprite->getTexture() == texture;
    }
    static engine::Sprite* shownSprite(const std::string& bone) {
        engine::Bone* found = model()->getBone(bone);
        return found ? dynamic_cast<engine::Sprite*>(found->getDisplayManager()->getDisplayRenderNode())
                     : nullptr;
    }
    static bool isShown(const std::string& bone) {
        engine::Bone* found = model()->getBone(bone);
        return found && found->getDisplayManager()->getDisplayRenderNode() != nullptr;
    }

    DressUpScene* room = nullptr;
};

} // namespace scenetest
