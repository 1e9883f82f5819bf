#pragma once

#include "SceneStage.h"

#include "Classes/GameController.h"
#include "Classes/GameData.h"
#include "Classes/components/runtimetool/LogicData.h"
#include "Classes/components/runtimetool/Tool.h"
#include "Classes/components/runtimetool/ToolManager.h"
#include "Classes/components/runtimetool/ToolPageControl.h"
#include "ContentPackPaths.h"
#include "engine/2d/Director.h"
#include "engine/2d/DirectorRendering.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/Sprite.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/armature/DisplayManager.h"
#include "engine/base/FileUtils.h"
#include "engine/renderer/TextureCache.h"

#include <string>

namespace scenetest {

// A tool scene of the care road (bath, spa) on the generated content pack with guest 0, on a
// 320 x 480 frame (2:3, so design points are world points). The scenes it leads to are stand-ins
// that only record that they were built; the scene under test gives its model and tool bar.
class CareStage : public SceneStage {
protected:
    void SetUp() override {
        SceneStage::SetUp();
        rendering.reset();
        rendering = engine::DirectorRendering::createHeadless("care", 320, 480, 640, 960);
        ASSERT_TRUE(rendering->isReady());
        engine::FileUtils::getInstance()->setAssetRoot(ContentPackPaths::kAssetRoot);
        // As the game's launch adds it: frame pictures are named without it.
        engine::FileUtils::getInstance()->setSearchPaths({"content/"});
        GameData::getInstance()->clearAllData();
        GameData::getInstance()->setModelId(0);
        registerScene(GameController::kMapScene, "map");
    }
    void TearDown() override {
        ToolManager::destroyInstance();
        SceneStage::TearDown();
        engine::FileUtils::getInstance()->setSearchPaths({});
    }

    virtual engine::Armature* model() const = 0;
    virtual ToolPageControl* bar() const = 0;

    // The scene of that type as the scene table builds it; unless asked not to, the guide is tapped
    // away after 2 s and the bar's glide and the tray's rise have ended when this returns.
    template <class T> T* enterCareScene(GameController::SceneType type, bool waitForGuide) {
        director->runWithScene(GameController::getInstance()->getSceneById(type));
        frames(1);
        T* layer = runningLayer<T>();
        if (layer && waitForGuide) {
            seconds(2.1);
            tap(engine::Vec2(320.0f, 480.0f));
            seconds(1.5);
        }
        return layer;
    }

    Tool* tool(int page, int index) const { return bar()->getTool(page, index); }
    // A swipe of the bar onto the page, as a release that turns it reports it, then its glide.
    void swipeTo(int page) {
        bar()->scrollToPage(page, true);
        seconds(0.3);
    }
    void tapTool(int page, int index) { tap(centreOf(tool(page, index)->getNormalSprite())); }
    // Finger 0 picks the tool (at `grip` from its centre) and drags it to the point; it stays down.
    void pullTool(int page, int index, engine::Vec2 to, engine::Vec2 grip = engine::Vec2::ZERO) {
        const engine::Vec2 from = centreOf(tool(page, index)->getNormalSprite()) + grip;
        touch(engine::TouchPhase::Began, from);
        for (int step = 1; step <= 12; ++step) {
            touch(engine::TouchPhase::Moved, from + (to - from) * (static_cast<float>(step) / 12.0f));
        }
    }
    void release(engine::Vec2 at) { touch(engine::TouchPhase::Ended, at); }
    // A logic event from the tool, as its logic raises it.
    void logicEvent(const char* name, Tool* from, const std::string& area = "") {
        LogicData data;
        data.tool = from;
        data.name = area;
        director->getEventDispatcher()->dispatchCustomEvent(name, &data);
    }

    engine::Node* display(const std::string& bone) const { return display(model(), bone); }
    static engine::Node* display(engine::Armature* armature, const std::string& bone) {
        engine::Bone* found = armature ? armature->getBone(bone) : nullptr;
        return found ? found->getDisplayManager()->getDisplayRenderNode() : nullptr;
    }
    int opacity(const std::string& bone) const {
        engine::Node* node = display(bone);
        return node ? node->getOpacity() : -1;
    }
    // The bone shows that picture file.
    bool shows(const std::string& bone, const std::string& path) const {
        auto* sprite = dynamic_cast<engine::Sprite*>(display(bone));
        engine::Texture2D* texture = engine::TextureCache::getInstance()->getTextureForKey(path);
        return sprite != nullptr && texture != nullptr && sprite->getTexture() == texture;
    }
};

} // namespace scenetest
