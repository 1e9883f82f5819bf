/*
 * Adds a tool bar, tool hooks and bone effects to the care model layer. loadTools builds the bar
 * and routes its page changes to pageChange, which clears the results of the page being left. Bone
 * actions run on a bone's display node, entered by hand, and frame animations wait in the shared
 * cache under a key until getAnimateByKey wraps one in an action.
 */
#include "Classes/modules/BathLayer.h"

#include "Classes/components/runtimetool/Tool.h"
#include "Classes/components/runtimetool/ToolHooks.h"
#include "Classes/components/runtimetool/ToolPageControl.h"
#include "Classes/components/runtimetool/ToolTableLoader.h"
#include "engine/2d/Animation.h"
#include "engine/2d/AnimationCache.h"
#include "engine/2d/Director.h"
#include "engine/2d/actions/Animate.h"
#include "engine/armature/Armature.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {
constexpr const char* kTag = "BathLayer";
} // namespace

BathLayer::~BathLayer() = default;

bool BathLayer::initWithFile(const std::string& layoutPath) {
    // Set before the base build, so that the steps it runs can already read the size.
    visibleSize_ = Director::getInstance()->getVisibleSize();
    return CareModelLayer::initWithFile(layoutPath);
}

void BathLayer::onEnter() {
    CareModelLayer::onEnter();
    ToolHooks::bindUse(this);
    ToolHooks::bindClick(this);
}

ToolPageControl* BathLayer::loadTools(const std::string& tablePath, float barHeight, float marginBottom) {
    ToolTableLoader::Options options;
    options.model = model_;
    options.pageChange = [this](int page) { pageChange(page); };
    ToolPageControl* bar = ToolTableLoader::loadTools(tablePath, barHeight, marginBottom, options);
    if (bar) {
        // The bar's page is taken over directly, with no results cleared. When no bar comes back,
        // the former page number stays.
        currentPage_ = bar->getCurPageIndex();
    }
    return bar;
}

void BathLayer::pageChange(int page) {
    if (page == currentPage_) {
        return;
    }
    // A page the bar does not have (a record from before the tools were loaded) has nothing to clear.
    if (toolBar_) {
        // currentPage_ must still name the page being left: going from 1 to 3 clears page 1, and
        // only then is 3 recorded.
        toolBar_->clearPageResults(currentPage_);
    }
    currentPage_ = page;
}

// --- Bone actions ----------------------------------------------------------------------------------

void BathLayer::runBoneAction(const std::string& boneName, Action* action) {
    if (model_ == nullptr || action == nullptr) {
        return;
    }
    Node* display = displayOf(model_, boneName);
    if (display == nullptr) {
        return;
    }
    // A bone hidden by hideBone has opacity 0, and the action would otherwise run unseen.
    display->setOpacity(255);
    // Actions advance only on a running node. No onExit follows, so the display keeps running
    // until stopBoneAllAction.
    display->onEnter();
    display->runAction(action);
}

void BathLayer::stopBoneAllAction(const std::string& boneName) {
    Node* display = displayOf(model_, boneName);
    if (display == nullptr) {
        return;
    }
    display->onEnter();
    display->stopAllActions();
    // Ends the running state that runBoneAction left behind.
    display->onExit();
}

// --- Frame animations ------------------------------------------------------------------------------

void BathLayer::addAnimationToCache(const std::string& key, const std::vector<std::string>& frames,
                                    float delayPerFrame, int loops, bool restoreOriginalFrame) {
    Animation* animation = Animation::create(delayPerFrame, loops);
    for (const std::string& frame : frames) {
        animation->addSpriteFrameWithFile(frame);
    }
    animation->setRestoreOriginalFrame(restoreOriginalFrame);
    AnimationCache::getInstance()->addAnimation(animation, key);
}

Animate* BathLayer::getAnimateByKey(const std::string& key) {
    Animation* animation = AnimationCache::getInstance()->getAnimation(key);
    if (animation == nullptr) {
        // A missing animation is logged here, and the null can go straight to runBoneAction, which
        // ignores it.
        Log::print(LogPriority::Error, kTag, "no animation cached under \"%s\"", key.c_str());
        return nullptr;
    }
    return Animate::create(animation);
}
