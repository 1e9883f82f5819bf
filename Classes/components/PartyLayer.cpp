/*
 * Carries the life of a scene that has a button bar and a guide, on top of StudioLayer. initParty
 * has to succeed first: it keeps the setup that the stage entry callbacks read later, and
 * registers the scene and its exit animation with the GameController. A derived scene then adds
 * the bar and the guide; the guide's close leads to enterAction, which slides the bar in. The exit
 * runs the other way, from the controller through beforeExitScene to the bar and on to the
 * caller's done.
 */
#include "Classes/components/PartyLayer.h"

#include "Classes/GameZOrders.h"
#include "Classes/codebase_mine/core/utils/KJAudioUtil.h"
#include "Classes/components/GuideLayer.h"
#include "Classes/components/UILayer.h"
#include "Classes/platform/android/Analytics.h"
#include "Classes/platform/android/AnalyticsScreenNames.h"
#include "engine/base/Log.h"
#include "engine/base/WeakRef.h"
#include "engine/ui/Button.h"

using namespace engine;

PartyLayer::~PartyLayer() {
    GameController* controller = GameController::peekInstance();
    // The record is cleared only while it still names this scene's bar, so a bar registered since
    // by another scene stays current.
    if (controller != nullptr && uiLayer != nullptr && controller->getCurrentUILayer() == uiLayer) {
        controller->setCurrentUILayer(nullptr);
    }
}

bool PartyLayer::initParty(const Setup& setup) {
    if (!StudioLayer::initWithFile(kLayoutFile)) {
        return false;
    }
    // Setup holds plain character pointers, so this copies no text: the strings must live as long
    // as the layer.
    setup_ = setup;
    setBackground(setup.background);
    GameController* controller = GameController::getInstance();
    controller->setCurrentSceneType(setup.type);
    // A scene built later registers its own; this one answers only while it lives.
    controller->setExitAnimateDelegate([scene = WeakRef<PartyLayer>(this)](std::function<void()> done) {
        if (PartyLayer* self = scene.get()) {
            self->beforeExitScene(std::move(done));
        } else if (done) {
            // With the scene gone there is no bar to slide out, but done still has to run or its
            // caller would wait forever.
            done();
        }
    });
    return true;
}

bool PartyLayer::addBar(const char* picture, const char* name) {
    // After a failure the member is null, which enterAction, beforeExitScene and the destructor
    // each test for.
    uiLayer = UILayer::create(true);
    if (!Log::check(uiLayer != nullptr, "PartyLayer: no button bar")) {
        return false;
    }
    uiLayer->addRightPanelItem(Button::create(kMapPicture), UILayer::uiMap);
    Button* own = Button::create(picture);
    own->setName(name);
    uiLayer->addRightPanelItem(own, UILayer::uiCustom);
    // The call goes through the virtual buttonClick, so a derived scene's override receives the
    // bar's touches.
    uiLayer->setDelegate(
        [this](Ref* sender, Widget::TouchEventType type) { return buttonClick(sender, type); });
    addToUILayer(uiLayer, zorder::kButtonBar);
    GameController::getInstance()->setCurrentUILayer(uiLayer);
    return true;
}

void PartyLayer::addGuide(int32_t guideType) {
    GuideLayer* guide = GuideLayer::create(static_cast<GuideLayer::GuideType>(guideType));
    if (!Log::check(guide != nullptr, "PartyLayer: no guide")) {
        return;
    }
    // The guide is this layer's child: the delegate never outlives the scene.
    guide->setDelegate([this] { enterAction(); });
    addToUILayer(guide, zorder::kTop);
}

void PartyLayer::enterAction() {
    if (!firstEnter) {
        return;
    }
    // Cleared before the bar is looked at, so the single entry is used up even when there is no
    // bar.
    firstEnter = false;
    if (uiLayer != nullptr) {
        uiLayer->enterButton();
    }
}

bool PartyLayer::buttonClick(Ref*, Widget::TouchEventType) {
    return true;
}

void PartyLayer::beforeExitScene(std::function<void()> done) {
    if (uiLayer != nullptr) {
        uiLayer->exitButton(std::move(done));
    } else if (done) {
        done();
    }
}

bool PartyLayer::onBackKeyDown() {
    GameController::getInstance()->enterScene(GameController::kMapScene, kAdsRewarded);
    return true;
}

void PartyLayer::onEnter() {
    StudioLayer::onEnter();
    KJAudioUtil* audio = KJAudioUtil::getInstance();
    // The music starts on every stage entry, the guide voice below only on the first.
    audio->playBackGroundMusic(setup_.music);
    if (firstGuideVoice) {
        firstGuideVoice = false;
        // Not through the gate.
        audio->playEffect(setup_.guideVoice, false);
    }
}

void PartyLayer::onEnterTransitionDidFinish() {
    StudioLayer::onEnterTransitionDidFinish();
    Analytics::getInstance()->setUserProperty(AnalyticsScreenNames::kLevelKey, setup_.screenName);
}

void PartyLayer::playEffect(const std::string& path, float seconds) {
    voice_.play(this, path, seconds);
}
