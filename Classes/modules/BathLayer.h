#pragma once

#include "Classes/modules/CareModelLayer.h"
#include "engine/base/Size.h"

#include <string>
#include <vector>

namespace engine {
class Action;
class Animate;
} // namespace engine

class Tool;

// The bath's base layer: the scene's model armature and its tool bar from the bath tool table; the
// tool manager's callbacks and the logic events as hooks for the scene; operations on the model's
// bones (show, hide, skin, fade, actions) and a cache of frame animations.
class BathLayer : public CareModelLayer {
public:
    ~BathLayer() override;

    // The visible size, then the shared build steps.
    bool initWithFile(const std::string& layoutPath) override;
    void onEnter() override;

    virtual void toolBegin(Tool*) {}
    virtual void toolMove(Tool*) {}
    virtual void toolEnd(Tool*) {}
    virtual void toolClick(Tool*) {}
    // Clears the results of the tools of the page left; nothing when the page stays.
    virtual void pageChange(int page);

    // The bath table as a bar whose page changes reach pageChange; the current page becomes the
    // bar's (1).
    ToolPageControl* loadTools(const std::string& tablePath, float barHeight, float marginBottom);

    // Shows the bone and runs the action on its display, which stays running; a null action (a
    // missing animation) is ignored.
    void runBoneAction(const std::string& boneName, engine::Action* action);
    void stopBoneAllAction(const std::string& boneName);

    static void addAnimationToCache(const std::string& key, const std::vector<std::string>& frames,
                                    float delayPerFrame, int loops, bool restoreOriginalFrame);
    // A new animate of the cached animation; null when nothing is cached under the key.
    static engine::Animate* getAnimateByKey(const std::string& key);

    int getCurrentPage() const { return currentPage_; }
    const engine::Size& getVisibleSize() const { return visibleSize_; }

protected:
    BathLayer() = default;

    int currentPage_ = 1;
    engine::Size visibleSize_;
};
