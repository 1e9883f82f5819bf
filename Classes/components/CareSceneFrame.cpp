/*
 * Runs the entry, the exit, the sounds and the screen name report of a WynLayer scene, steered by
 * settings_ and the callbacks in hooks_. registerScene gives the controller the way to
 * beforeExitScene, and addGuide ties the guide's delegate to enterAction, which brings in the bar
 * from addButtonBar. Voices sent through playEffect share one gate that lets a single one through
 * at a time. scene_ is used without a check, so it must be valid whenever these methods run.
 */
#include "Classes/components/CareSceneFrame.h"

#include "Classes/GameSounds.h"
#include "Classes/GameZOrders.h"
#include "Classes/codebase_mine/core/utils/KJAudioUtil.h"
#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "Classes/components/ArmatureFiles.h"
#include "Classes/components/UILayer.h"
#include "Classes/components/WynLayer.h"
#include "Classes/platform/android/Analytics.h"
#include "Classes/platform/android/AnalyticsScreenNames.h"
#include "engine/2d/actions/CallFunc.h"
#include "engine/2d/actions/DelayTime.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/Button.h"

#include <cstdlib>

using namespace engine;

CareSceneFrame::CareSceneFrame(WynLayer* scene, Settings settings, Hooks hooks)
    : scene_(scene), settings_(std::move(settings)), hooks_(std::move(hooks)) {}

CareSceneFrame::~CareSceneFrame() {
    GameController* controller = GameController::peekInstance();
    // Cleared only while the controller still holds this bar, so that a bar registered later by
    // another scene stays.
    if (controller && bar_ && controller->getCurrentUILayer() == bar_) {
        controller->setCurrentUILayer(nullptr);
    }
}

void CareSceneFrame::registerScene() {
    GameController* controller = GameController::getInstance();
    controller->setCurrentSceneType(settings_.sceneType);
    // The controller may keep the delegate after this scene is gone: then the change goes on.
    WeakRef<WynLayer> scene(scene_);
    // The weak scene answers for this object too: `this` is used whenever the scene is alive, so
    // the frame has to live as long as its scene.
    controller->setExitAnimateDelegate([this, scene](std::function<void()> done) {
        if (scene) {
            beforeExitScene(std::move(done));
        } else if (done) {
            done();
        }
    });
}

UILayer* CareSceneFrame::addButtonBar() {
    bar_ = UILayer::create(true);
    if (!Log::check(bar_ != nullptr, "CareSceneFrame: no button bar")) {
        return nullptr;
    }
    bar_->addRightPanelItem(Button::create(kMapButtonPicture, "", ""), UILayer::uiMap);
    scene_->addToUILayer(bar_, 0);
    GameController::getInstance()->setCurrentUILayer(bar_);
    return bar_;
}

GuideLayer* CareSceneFrame::addGuide() {
    GuideLayer* guide = GuideLayer::create(settings_.guideType);
    if (!Log::check(guide != nullptr, "CareSceneFrame: no guide overlay")) {
        return nullptr;
    }
    guide->setDelegate([this] { enterAction(); });
    scene_->addToUILayer(guide, zorder::kTop);
    guide_ = guide;
    return guide;
}

Armature* CareSceneFrame::addModel(ArmatureFiles& files, const std::string& file, const std::string& armature,
                                   const Vec2& designPoint, int zOrder) {
    // The armature is created only once its file is registered. Either failure gives null, which
    // callers must expect.
    Armature* model = files.add(file) ? Armature::create(armature) : nullptr;
    if (model == nullptr) {
        Log::error("CareSceneFrame",
                   "no model \"" + armature + "\" in " + file + "; the scene runs without a guest");
        return nullptr;
    }
    NodeHelper::getInstance()->setBonesBlendFuncAlpha(model);
    KJVisibleRect::setPositionAdapted(model, designPoint);
    scene_->addToContentLayer(model, zOrder);
    return model;
}

void CareSceneFrame::releaseScene() {
    // Children are removed first, so that the textures they alone used can be dropped by the next
    // call.
    scene_->removeAllChildren();
    TextureCache::getInstance()->removeUnusedTextures();
}

void CareSceneFrame::onEnter() {
    KJAudioUtil::getInstance()->playBackGroundMusic(settings_.music);
    if (!guideVoicePending_) {
        return;
    }
    // Cleared before playing, so coming back to the scene starts the music again but not the
    // guide's voice.
    guideVoicePending_ = false;
    // A positive time sends the voice through the gate, which holds back other gated effects for
    // that long. Otherwise it plays directly and leaves the gate as it is.
    if (settings_.guideVoiceGateSeconds > 0.0f) {
        playEffect(settings_.guideVoice, settings_.guideVoiceGateSeconds);
    } else {
        KJAudioUtil::getInstance()->playEffect(settings_.guideVoice, false);
    }
}

void CareSceneFrame::onEnterTransitionDidFinish() {
    if (!settings_.screenNameInEnterAction) {
        reportScreenName();
    }
}

void CareSceneFrame::enterAction() {
    // Stands before the first-entry check, so with this setting the name is reported on each call,
    // not just the first.
    if (settings_.screenNameInEnterAction) {
        reportScreenName();
    }
    if (!firstEntry_) {
        return;
    }
    firstEntry_ = false;
    playToolSound(sounds::kNotificationBlip);
    if (bar_) {
        bar_->enterButton();
    }
    if (hooks_.firstEntry) {
        hooks_.firstEntry();
    }
}

void CareSceneFrame::beforeExitScene(std::function<void()> done) {
    if (hooks_.beforeExit) {
        hooks_.beforeExit();
    }
    if (bar_) {
        // The callback goes either to the bar or is called directly below, never both, so the
        // scene change continues once.
        bar_->exitButton(std::move(done));
    } else if (done) {
        done();
    }
    playToolSound(sounds::kNotificationBlip);
}

bool CareSceneFrame::onBackKeyDown() {
    GameController::getInstance()->enterScene(GameController::kMapScene, kAdsRewarded);
    return true;
}

// Returns whether the effect was played. With 3 seconds, a call one second later is dropped, not
// queued, and one after the 3 seconds plays again.
bool CareSceneFrame::playEffect(const std::string& path, float seconds) {
    if (!voiceGateOpen_) {
        return false;
    }
    voiceGateOpen_ = false;
    KJAudioUtil::getInstance()->playEffect(path, false);
    // On the scene's actions, so the reopening ends with the scene.
    scene_->runAction(
        Sequence::create({DelayTime::create(seconds), CallFunc::create([this] { voiceGateOpen_ = true; })}));
    return true;
}

bool CareSceneFrame::playRandomEffect(const std::vector<std::string>& paths, float seconds) {
    if (paths.empty()) {
        return false;
    }
    // The empty list was turned away above, as the remainder by zero is undefined. With three
    // paths, a random 7 picks index 1, the second path.
    return playEffect(paths[static_cast<std::size_t>(lrand48()) % paths.size()], seconds);
}

// Goes past the voice gate, so a tool is heard even during a voice and does not hold one back. An
// empty path means no sound.
void CareSceneFrame::playToolSound(const std::string& path) {
    if (!path.empty()) {
        KJAudioUtil::getInstance()->playEffect(path, false);
    }
}

void CareSceneFrame::reportScreenName() {
    Analytics::getInstance()->setUserProperty(AnalyticsScreenNames::kLevelKey, settings_.screenName);
}
