/*
 * Turns tool callbacks into hooks for the scene and keeps the page whose results go when the bar
 * moves on. loadTools hands storedPage_ to the loader as the starting page, and pageChange later
 * compares against it.
 */
#include "Classes/modules/SpaLayer.h"

#include "Classes/components/runtimetool/Tool.h"
#include "Classes/components/runtimetool/ToolHooks.h"
#include "Classes/components/runtimetool/ToolManager.h"
#include "Classes/components/runtimetool/ToolPageControl.h"
#include "Classes/components/runtimetool/ToolTableLoader.h"

SpaLayer::~SpaLayer() = default;

void SpaLayer::onEnter() {
    CareModelLayer::onEnter();
    ToolHooks::bindUse(this);
    ToolHooks::bindTouch(this);
}

void SpaLayer::toolBegin(Tool* tool) {
    if (!touchTool(tool)) {
        ToolManager::getInstance()->toolExitUse();
    }
}

ToolPageControl* SpaLayer::loadTools(const std::string& tablePath, float barHeight, float marginBottom) {
    return ToolTableLoader::loadTaggedTools(this, tablePath, barHeight, marginBottom, storedPage_);
}

void SpaLayer::pageChange(long page) {
    if (page == storedPage_) {
        return;
    }
    // A stored page the bar does not have (a record from before the tools were loaded) clears nothing.
    if (toolBar_ && storedPage_ >= 1 && storedPage_ <= toolBar_->getPageCount()) {
        // Clears the page being left, so storedPage_ must still hold the old number: moving from
        // page 1 to 2 clears page 1.
        toolBar_->clearPageResults(static_cast<int>(storedPage_));
    }
    storedPage_ = page;
}
