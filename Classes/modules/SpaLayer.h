#pragma once

#include "Classes/modules/CareModelLayer.h"

#include <string>

class Tool;

// The spa's base layer: the scene's model armature and its tool bar from the spa tool table (with
// its "tag" column); the tool manager's callbacks and the logic events as hooks for the scene;
// operations on the model's bones, as the bath's. The spa installs its own tap callback, so the
// layer binds every tool callback but that one.
class SpaLayer : public CareModelLayer {
public:
    ~SpaLayer() override;

    void onEnter() override;

    // Clears the results of the tools of the stored page; nothing when the page stays.
    virtual void pageChange(long page);
    virtual void toolAdded(Tool*) {}
    virtual bool touchTool(Tool*) { return true; }
    virtual void toolCanNotUse(Tool*) {}
    // A tool touchTool refuses leaves its use at once.
    virtual void toolBegin(Tool* tool);
    virtual void toolMove(Tool*) {}
    virtual void toolEnd(Tool*) {}

    // The spa table as a bar: each row's tag on its tool, toolAdded after each tool, page changes to
    // pageChange; the stored page becomes the bar's current page as it is (1-based).
    ToolPageControl* loadTools(const std::string& tablePath, float barHeight, float marginBottom);

    long getStoredPage() const { return storedPage_; }

protected:
    SpaLayer() = default;

    long storedPage_ = 1;
};
