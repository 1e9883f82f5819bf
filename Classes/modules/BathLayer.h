#pragma once

#include "Classes/components/StudioLayer.h"
#include "Classes/components/runtimetool/LogicEventListeners.h"
#include "engine/base/Size.h"

#include <string>
#include <vector>

namespace engine {
class Action;
class Animate;
class Armature;
class EventCustom;
class Node;
} // namespace engine

class Tool;
class ToolPageControl;

// The bath's base layer: the scene's model armature and its tool bar from the bath tool table; the
// tool manager's callbacks and the logic events as hooks for the scene; operations on the model's
// bones (show, hide, skin, fade, actions) and a cache of frame animations.
//
// Bone displays run actions only while they are running, so every operation that starts one
// enters the display first; fades exit it again when they end.
class BathLayer : public StudioLayer {
public:
    static constexpr const char* kNoModelLog = "模特未初始化...";

    ~BathLayer() override;

    // The layout, then initModel, replaceModel and preHideModel, then the logic-event listeners.
    bool initWithFile(const std::string& layoutPath) override;
    void onEnter() override;
    void onExit() override;
    bool onBackKeyDown() override { return true; }
    void onEnterTransitionDidFinish() override {}
    void onExitTransitionDidStart() override {}

    virtual void initModel() = 0;
    virtual void replaceModel() = 0;
    virtual void preHideModel() = 0;
    virtual void toolBegin(Tool*) {}
    virtual void toolMove(Tool*) {}
    virtual void toolEnd(Tool*) {}
    virtual void toolClick(Tool*) {}
    virtual void logicDone(engine::EventCustom*) {}
    virtual void logicBegin(engine::EventCustom*) {}
    virtual void logicMove(engine::EventCustom*) {}
    // Clears the results of the tools of the page left; nothing when the page stays.
    virtual void pageChange(int page);

    // The bath table as a bar whose page changes reach pageChange; the current page becomes the
    // bar's (1).
    ToolPageControl* loadTools(const std::string& tablePath, float barHeight, float marginBottom);

    bool isBoneShow(const std::string& boneName) const;
    static bool isBoneShow(engine::Armature* armature, const std::string& boneName);
    void hideBone(const std::string& boneName);
    void showBone(const std::string& boneName);
    static void hideBone(engine::Armature* armature, const std::string& boneName);
    static void showBone(engine::Armature* armature, const std::string& boneName);
    // A picture that cannot be loaded leaves the bone as it was.
    void changeBoneSkin(const std::string& boneName, const std::string& picturePath);
    static void changeBoneSkin(engine::Armature* armature, const std::string& boneName,
                               const std::string& picturePath);
    void fadeBoneSkinOut(const std::string& boneName, float seconds);
    void fadeBoneSkinIn(const std::string& boneName, float seconds);
    static void fadeBoneSkinOut(engine::Armature* armature, const std::string& boneName, float seconds);
    static void fadeBoneSkinIn(engine::Armature* armature, const std::string& boneName, float seconds);
    // Shows the bone and runs the action on its display, which stays running; a null action (a
    // missing animation) is ignored.
    void runBoneAction(const std::string& boneName, engine::Action* action);
    void stopBoneAllAction(const std::string& boneName);

    static void addAnimationToCache(const std::string& key, const std::vector<std::string>& frames,
                                    float delayPerFrame, int loops, bool restoreOriginalFrame);
    // A new animate of the cached animation; null when nothing is cached under the key.
    static engine::Animate* getAnimateByKey(const std::string& key);

    engine::Armature* getModel() const { return model_; }
    ToolPageControl* getToolBar() const { return toolBar_; }
    int getCurrentPage() const { return currentPage_; }
    const engine::Size& getVisibleSize() const { return visibleSize_; }

protected:
    BathLayer() = default;

    // The current display of the bone, or null (no armature, no bone, no display).
    static engine::Node* displayOf(engine::Armature* armature, const std::string& boneName);

    engine::Armature* model_ = nullptr;
    ToolPageControl* toolBar_ = nullptr;
    int currentPage_ = 1;
    engine::Size visibleSize_;

private:
    LogicEventListeners logicEvents_;
};
