#include "Classes/modules/BathLayer.h"

#include "Classes/components/runtimetool/Tool.h"
#include "Classes/components/runtimetool/ToolManager.h"
#include "Classes/components/runtimetool/ToolPageControl.h"
#include "Classes/components/runtimetool/ToolTableLoader.h"
#include "Classes/components/scribble/ScribbleArmatureNode.h"
#include "engine/2d/Animation.h"
#include "engine/2d/AnimationCache.h"
#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/EventListenerCustom.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/actions/Animate.h"
#include "engine/2d/actions/CallFunc.h"
#include "engine/2d/actions/FadeIn.h"
#include "engine/2d/actions/FadeOut.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/2d/actions/Spawn.h"
#include "engine/2d/actions/TintTo.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/armature/DisplayManager.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {
constexpr const char* kTag = "BathLayer";

// Bone displays are outside the scene graph's enter and exit: the caller runs them by hand.
void runOnDisplay(Node* display, FiniteTimeAction* action) {
    display->onEnter();
    RefPtr<Node> keep(display);
    display->runAction(Sequence::create({action, CallFunc::create([keep] { keep->onExit(); })}));
}
} // namespace

BathLayer::~BathLayer() = default;

bool BathLayer::initWithFile(const std::string& layoutPath) {
    if (!StudioLayer::initWithFile(layoutPath)) {
        return false;
    }
    visibleSize_ = Director::getInstance()->getVisibleSize();
    initModel();
    replaceModel();
    preHideModel();
    logicEvents_.listenTo(this);
    return true;
}

void BathLayer::onEnter() {
    StudioLayer::onEnter();
    ToolManager* manager = ToolManager::getInstance();
    manager->setToolBeginCallback([this](Tool* tool) { toolBegin(tool); });
    manager->setToolMoveCallback([this](Tool* tool) { toolMove(tool); });
    manager->setToolEndCallback([this](Tool* tool) { toolEnd(tool); });
    manager->setToolClickCallback([this](Tool* tool) { toolClick(tool); });
}

void BathLayer::onExit() {
    StudioLayer::onExit();
}

ToolPageControl* BathLayer::loadTools(const std::string& tablePath, float barHeight, float marginBottom) {
    ToolTableLoader::Options options;
    options.model = model_;
    options.pageChange = [this](int page) { pageChange(page); };
    ToolPageControl* bar = ToolTableLoader::loadTools(tablePath, barHeight, marginBottom, options);
    if (bar) {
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
        toolBar_->clearPageResults(currentPage_);
    }
    currentPage_ = page;
}

// --- Bones -----------------------------------------------------------------------------------------

Node* BathLayer::displayOf(Armature* armature, const std::string& boneName) {
    Bone* bone = armature ? armature->getBone(boneName) : nullptr;
    return bone ? bone->getDisplayManager()->getDisplayRenderNode() : nullptr;
}

bool BathLayer::isBoneShow(const std::string& boneName) const {
    return isBoneShow(model_, boneName);
}

bool BathLayer::isBoneShow(Armature* armature, const std::string& boneName) {
    if (armature == nullptr) {
        return false;
    }
    Bone* bone = armature->getBone(boneName);
    if (bone == nullptr) {
        return true;
    }
    Node* display = bone->getDisplayManager()->getDisplayRenderNode();
    return display != nullptr && display->getOpacity() != 0;
}

void BathLayer::hideBone(const std::string& boneName) {
    hideBone(model_, boneName);
}

void BathLayer::showBone(const std::string& boneName) {
    showBone(model_, boneName);
}

void BathLayer::hideBone(Armature* armature, const std::string& boneName) {
    if (!Log::check(armature != nullptr, kNoModelLog)) {
        return;
    }
    if (Node* display = displayOf(armature, boneName)) {
        display->setOpacity(0);
    }
}

void BathLayer::showBone(Armature* armature, const std::string& boneName) {
    if (!Log::check(armature != nullptr, kNoModelLog)) {
        return;
    }
    if (Node* display = displayOf(armature, boneName)) {
        display->setOpacity(255);
    }
}

void BathLayer::changeBoneSkin(const std::string& boneName, const std::string& picturePath) {
    changeBoneSkin(model_, boneName, picturePath);
}

void BathLayer::changeBoneSkin(Armature* armature, const std::string& boneName,
                               const std::string& picturePath) {
    if (!Log::check(armature != nullptr, kNoModelLog)) {
        return;
    }
    Bone* bone = armature->getBone(boneName);
    if (bone == nullptr) {
        return;
    }
    Sprite* picture = Sprite::create(picturePath);
    if (picture == nullptr) {
        Log::print(LogPriority::Error, kTag, "no picture \"%s\" for bone \"%s\"; the bone is unchanged",
                   picturePath.c_str(), boneName.c_str());
        return;
    }
    DisplayManager* displays = bone->getDisplayManager();
    if (displays->getDisplayCount() > 0) {
        bone->changeDisplayWithIndex(0, true);
    }
    if (displays->isSkin(0)) {
        displays->setSkinSpriteFrame(0, picture->getSpriteFrame());
    } else if (bone->addDisplay(picture, 0)) {
        bone->changeDisplayWithIndex(0, true);
    }
}

void BathLayer::fadeBoneSkinOut(const std::string& boneName, float seconds) {
    fadeBoneSkinOut(model_, boneName, seconds);
}

void BathLayer::fadeBoneSkinIn(const std::string& boneName, float seconds) {
    fadeBoneSkinIn(model_, boneName, seconds);
}

void BathLayer::fadeBoneSkinOut(Armature* armature, const std::string& boneName, float seconds) {
    if (!isBoneShow(armature, boneName)) {
        return;
    }
    Node* display = displayOf(armature, boneName);
    if (display == nullptr) {
        return;
    }
    if (auto* canvas = dynamic_cast<ScribbleArmatureNode*>(display)) {
        Sprite* sprite = canvas->getCanvas() ? canvas->getCanvas()->getSprite() : nullptr;
        if (sprite == nullptr) {
            return;
        }
        canvas->onEnter();
        RefPtr<ScribbleArmatureNode> keep(canvas);
        RefPtr<Sprite> keepSprite(sprite);
        sprite->runAction(
            Sequence::create({Spawn::create({FadeOut::create(seconds), TintTo::create(seconds, 0, 0, 0)}),
                              CallFunc::create([keep] {
                                  keep->resetCanvas();
                                  keep->onExit();
                              })}));
        return;
    }
    display->stopAllActions();
    runOnDisplay(display, FadeOut::create(seconds));
}

void BathLayer::fadeBoneSkinIn(Armature* armature, const std::string& boneName, float seconds) {
    Node* display = displayOf(armature, boneName);
    if (display == nullptr || dynamic_cast<ScribbleArmatureNode*>(display) != nullptr) {
        return;
    }
    display->stopAllActions();
    runOnDisplay(display, FadeIn::create(seconds));
}

void BathLayer::runBoneAction(const std::string& boneName, Action* action) {
    if (model_ == nullptr || action == nullptr) {
        return;
    }
    Node* display = displayOf(model_, boneName);
    if (display == nullptr) {
        return;
    }
    display->setOpacity(255);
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
        Log::print(LogPriority::Error, kTag, "no animation cached under \"%s\"", key.c_str());
        return nullptr;
    }
    return Animate::create(animation);
}
