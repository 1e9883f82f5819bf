#pragma once

#include "Classes/components/StudioLayer.h"
#include "Classes/components/runtimetool/LogicEventListeners.h"

#include <string>

namespace engine {
class Armature;
class EventCustom;
} // namespace engine

class Tool;
class ToolPageControl;

// The spa's base layer: the scene's model armature and its tool bar from the spa tool table (with
// its "tag" column); the tool manager's callbacks and the logic events as hooks for the scene;
// operations on the model's bones. The bones behave as the bath's (BathLayer's armature forms);
// the spa installs its own tap callback, so the layer binds every tool callback but that one.
class SpaLayer : public StudioLayer {
public:
    ~SpaLayer() override;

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
    // Clears the results of the tools of the stored page; nothing when the page stays.
    virtual void pageChange(long page);
    virtual void toolAdded(Tool*) {}
    virtual bool touchTool(Tool*) { return true; }
    virtual void toolCanNotUse(Tool*) {}
    // A tool touchTool refuses leaves its use at once.
    virtual void toolBegin(Tool* tool);
    virtual void toolMove(Tool*) {}
    virtual void toolEnd(Tool*) {}
    virtual void logicDone(engine::EventCustom*) {}
    virtual void logicBegin(engine::EventCustom*) {}
    virtual void logicMove(engine::EventCustom*) {}

    // The spa table as a bar: each row's tag on its tool, toolAdded after each tool, page changes to
    // pageChange; the stored page becomes the bar's current page as it is (1-based).
    ToolPageControl* loadTools(const std::string& tablePath, float barHeight, float marginBottom);

    // With no model: false, and the others do nothing (hide, show and skin log it).
    bool isBoneShow(const std::string& boneName) const;
    void changeBoneSkin(const std::string& boneName, const std::string& picturePath);
    void hideBone(const std::string& boneName);
    void showBone(const std::string& boneName);
    void fadeBoneSkinOut(const std::string& boneName, float seconds);
    void fadeBoneSkinIn(const std::string& boneName, float seconds);

    engine::Armature* getModel() const { return model_; }
    ToolPageControl* getToolBar() const { return toolBar_; }
    long getStoredPage() const { return storedPage_; }

protected:
    SpaLayer() = default;

    engine::Armature* model_ = nullptr;
    ToolPageControl* toolBar_ = nullptr;
    long storedPage_ = 1;

private:
    LogicEventListeners logicEvents_;
};
