#pragma once

#include "Classes/components/StudioLayer.h"
#include "Classes/components/runtimetool/LogicEventListeners.h"

#include <string>

namespace engine {
class Armature;
class EventCustom;
class Node;
} // namespace engine

class ToolPageControl;

// What the bath's and the spa's base layers share: the layout, the scene's model built through
// initModel, replaceModel and preHideModel, the logic events as hooks, the tool bar, and the
// operations on the model's bones (on any armature through the static forms). With no model:
// isBoneShow is false, and the others do nothing (hide, show and skin log it).
//
// Bone displays run actions only while they are running, so every operation that starts one
// enters the display first; fades exit it again when they end.
class CareModelLayer : public StudioLayer {
public:
    static constexpr const char* kNoModelLog = "模特未初始化...";

    ~CareModelLayer() override;

    // The layout, then initModel, replaceModel and preHideModel, then the logic-event listeners.
    bool initWithFile(const std::string& layoutPath) override;
    bool onBackKeyDown() override { return true; }
    void onEnterTransitionDidFinish() override {}
    void onExitTransitionDidStart() override {}

    virtual void initModel() = 0;
    virtual void replaceModel() = 0;
    virtual void preHideModel() = 0;
    virtual void logicDone(engine::EventCustom*) {}
    virtual void logicBegin(engine::EventCustom*) {}
    virtual void logicMove(engine::EventCustom*) {}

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

    engine::Armature* getModel() const { return model_; }
    ToolPageControl* getToolBar() const { return toolBar_; }

protected:
    CareModelLayer() = default;

    // The current display of the bone, or null (no armature, no bone, no display).
    static engine::Node* displayOf(engine::Armature* armature, const std::string& boneName);

    engine::Armature* model_ = nullptr;
    ToolPageControl* toolBar_ = nullptr;

private:
    LogicEventListeners logicEvents_;
};
