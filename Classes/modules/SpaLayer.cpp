#include "Classes/modules/SpaLayer.h"

#include "Classes/components/runtimetool/Tool.h"
#include "Classes/components/runtimetool/ToolManager.h"
#include "Classes/components/runtimetool/ToolPageControl.h"
#include "Classes/components/runtimetool/ToolTableLoader.h"
#include "Classes/modules/BathLayer.h"
#include "engine/2d/EventCustom.h"

using namespace engine;

SpaLayer::~SpaLayer() = default;

bool SpaLayer::initWithFile(const std::string& layoutPath) {
    if (!StudioLayer::initWithFile(layoutPath)) {
        return false;
    }
    initModel();
    replaceModel();
    preHideModel();
    logicEvents_.listenTo(this);
    return true;
}

void SpaLayer::onEnter() {
    StudioLayer::onEnter();
    ToolManager* manager = ToolManager::getInstance();
    manager->setToolBeginCallback([this](Tool* tool) { toolBegin(tool); });
    manager->setToolMoveCallback([this](Tool* tool) { toolMove(tool); });
    manager->setToolEndCallback([this](Tool* tool) { toolEnd(tool); });
    manager->setTouchToolCallback([this](Tool* tool) { return touchTool(tool); });
    manager->setToolNotUseCallback([this](Tool* tool) { toolCanNotUse(tool); });
}

void SpaLayer::onExit() {
    StudioLayer::onExit();
}

void SpaLayer::toolBegin(Tool* tool) {
    if (!touchTool(tool)) {
        ToolManager::getInstance()->toolExitUse();
    }
}

ToolPageControl* SpaLayer::loadTools(const std::string& tablePath, float barHeight, float marginBottom) {
    ToolTableLoader::Options options;
    options.model = model_;
    options.readTag = true;
    options.pageChange = [this](int page) { pageChange(page); };
    options.toolAdded = [this](Tool* tool) { toolAdded(tool); };
    ToolPageControl* bar = ToolTableLoader::loadTools(tablePath, barHeight, marginBottom, options);
    if (bar) {
        storedPage_ = bar->getCurPageIndex();
    }
    return bar;
}

void SpaLayer::pageChange(long page) {
    if (page == storedPage_) {
        return;
    }
    // A stored page the bar does not have (a record from before the tools were loaded) clears nothing.
    if (toolBar_ && storedPage_ >= 1 && storedPage_ <= toolBar_->getPageCount()) {
        toolBar_->clearPageResults(static_cast<int>(storedPage_));
    }
    storedPage_ = page;
}

// --- Bones: the bath's forms on this layer's model ----------------------------------------------

bool SpaLayer::isBoneShow(const std::string& boneName) const {
    return BathLayer::isBoneShow(model_, boneName);
}

void SpaLayer::changeBoneSkin(const std::string& boneName, const std::string& picturePath) {
    BathLayer::changeBoneSkin(model_, boneName, picturePath);
}

void SpaLayer::hideBone(const std::string& boneName) {
    BathLayer::hideBone(model_, boneName);
}

void SpaLayer::showBone(const std::string& boneName) {
    BathLayer::showBone(model_, boneName);
}

void SpaLayer::fadeBoneSkinOut(const std::string& boneName, float seconds) {
    BathLayer::fadeBoneSkinOut(model_, boneName, seconds);
}

void SpaLayer::fadeBoneSkinIn(const std::string& boneName, float seconds) {
    BathLayer::fadeBoneSkinIn(model_, boneName, seconds);
}
