#pragma once

#include "Classes/components/runtimetool/ToolManager.h"

class Tool;

// Hands the tool manager a layer's own tool hooks, by group, so that each layer binds the groups
// it has and leaves the other callbacks as the manager holds them (the spa's scene installs its
// own tap). The layers bind in onEnter.
struct ToolHooks {
    // toolBegin, toolMove and toolEnd.
    template <class Layer> static void bindUse(Layer* layer) {
        ToolManager* manager = ToolManager::getInstance();
        manager->setToolBeginCallback([layer](Tool* tool) { layer->toolBegin(tool); });
        manager->setToolMoveCallback([layer](Tool* tool) { layer->toolMove(tool); });
        manager->setToolEndCallback([layer](Tool* tool) { layer->toolEnd(tool); });
    }
    // toolClick.
    template <class Layer> static void bindClick(Layer* layer) {
        ToolManager::getInstance()->setToolClickCallback([layer](Tool* tool) { layer->toolClick(tool); });
    }
    // touchTool and toolCanNotUse.
    template <class Layer> static void bindTouch(Layer* layer) {
        ToolManager* manager = ToolManager::getInstance();
        manager->setTouchToolCallback([layer](Tool* tool) { return layer->touchTool(tool); });
        manager->setToolNotUseCallback([layer](Tool* tool) { layer->toolCanNotUse(tool); });
    }
};
