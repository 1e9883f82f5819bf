/*
 * Slides a tool bar in from below the screen and back out, and passes interrupted tools to the
 * scene. The order of calls matters: initToolPage hangs the bar in the tray when addTray has
 * already made one, and puts it straight on the UI layer otherwise. The two glides then move what
 * those steps left behind and skip a tray or bar that is missing. The cancel listener is
 * independent of both and stays registered until the destructor.
 */
#include "Classes/components/CareToolTray.h"

#include "Classes/codebase_mine/core/utils/KJAudioUtil.h"
#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "Classes/components/WynLayer.h"
#include "Classes/components/runtimetool/OperateLogic.h"
#include "Classes/components/runtimetool/Tool.h"
#include "Classes/components/runtimetool/ToolManager.h"
#include "Classes/components/runtimetool/ToolPageControl.h"
#include "engine/2d/Director.h"
#include "engine/2d/EventCustom.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/EventListenerCustom.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/actions/EaseSineIn.h"
#include "engine/2d/actions/MoveBy.h"
#include "engine/base/Log.h"
#include "engine/particle/ParticleSystemQuad.h"

using namespace engine;

// The event dispatcher belongs to the director and outlives the scene, so a listener left behind
// could still call into a scene that is gone.
CareToolTray::~CareToolTray() {
    if (cancelListener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(cancelListener_.get());
    }
}

Sprite* CareToolTray::addTray() {
    tray_ = Sprite::create(kTrayPicture);
    if (!Log::check(tray_ != nullptr, "CareToolTray: no tray picture")) {
        return nullptr;
    }
    tray_->setAnchorPoint(Vec2(0.5f, 0.0f));
    // The bottom edge starts one tray height below zero: a tray 200 high waits at -200, and the
    // relative rise of 200 in glideIn brings it to 0.
    KJVisibleRect::setPositionAdapted(tray_, 320.0f, -tray_->getContentSize().height, kBorderDesign,
                                      kBorderBottom);
    scene_->addToUILayer(tray_, 0);
    return tray_;
}

ToolPageControl* CareToolTray::initToolPage(const Loader& load, int firstPage) {
    ToolManager* manager = ToolManager::getInstance();
    // The manager is shared between scenes, so leftover tools and callbacks go before this scene's
    // layer is registered and its loader runs.
    manager->clear(true);
    manager->clearToolfnCall();
    manager->registerManager(scene_->getContentLayer(), kManagerZOrder);
    bar_ = load ? load() : nullptr;
    if (bar_ == nullptr) {
        return nullptr;
    }
    bar_->setAnchorPoint(Vec2(0.5f, 0.0f));
    bar_->setIndicate(kDotPicture, kSelectedDotPicture);
    if (tray_) {
        bar_->setPosition(Vec2(tray_->getContentSize().width * 0.5f, 0.0f));
        tray_->addChild(bar_);
    } else {
        scene_->addToUILayer(bar_, 0);
    }
    bar_->setPage(firstPage);
    return bar_;
}

void CareToolTray::glideIn(float traySeconds) {
    if (bar_) {
        ToolPageControl* bar = bar_;
        // The lock comes before the scroll and is lifted by the scroll's completion callback,
        // which keeps touches from disturbing the glide.
        bar->setTouchLock(true);
        bar->scrollToPage(1, kGlideSeconds, [bar](int) { bar->setTouchLock(false); });
    }
    if (tray_) {
        tray_->runAction(
            EaseSineIn::create(MoveBy::create(traySeconds, Vec2(0.0f, tray_->getContentSize().height))));
    }
}

void CareToolTray::glideOut(float traySeconds) {
    if (tray_) {
        // A relative move that mirrors glideIn, so it ends out of sight when the tray has fully
        // risen first.
        tray_->runAction(
            EaseSineIn::create(MoveBy::create(traySeconds, Vec2(0.0f, -tray_->getContentSize().height))));
    }
}

void CareToolTray::addCancelListener(std::function<void(Tool*)> onCancel) {
    cancelListener_ = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        ToolManager::kCancelEvent, [onCancel = std::move(onCancel)](EventCustom* event) {
            auto* tool = static_cast<Tool*>(event->getUserData());
            if (tool == nullptr) {
                return;
            }
            if (onCancel) {
                onCancel(tool);
            }
        });
}

bool CareToolTray::hideCancelled(Tool* tool) {
    OperateLogic* logic = tool ? tool->getLogic() : nullptr;
    ParticleSystemQuad* particle = logic ? logic->getParticleSystem() : nullptr;
    if (particle == nullptr) {
        return false;
    }
    particle->setVisible(false);
    KJAudioUtil::getInstance()->stopAllEffect();
    return true;
}
