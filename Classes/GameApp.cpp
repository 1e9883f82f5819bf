/*
 * Brings the game up at launch and pauses and resumes it around the background. Launch readies the
 * view and the visible rectangle, then the audio switches and ad bridges, and only then asks
 * GameController for the home scene and hands it to the director. Going to the background stops
 * the frame loop and the music. Coming back restarts both and may show an interstitial through the
 * loading layer kept in LoadingLayerBase::_adInstance.
 */
#include "Classes/GameApp.h"

#include "Classes/GameController.h"
#include "Classes/LoadingLayer.h"
#include "Classes/LoadingLayerBase.h"
#include "Classes/TransitionWithDelegate.h"
#include "Classes/codebase_mine/core/utils/KJAudioUtil.h"
#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "Classes/components/PopDialog.h"
#include "Classes/platform/android/AdsManager.h"
#include "Classes/platform/android/BannerVisibiltyService.h"
#include "Classes/platform/android/TVKInternalLibManager.h"
#include "Classes/platform/android/TVKMoreGameManager.h"
#include "Classes/scene/HomeScene.h"
#include "Classes/scene/MapScene.h"
#include "Classes/scene/ReceptionScene.h"
#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/base/AudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/renderer/EglView.h"

#include <typeinfo>

using namespace engine;

namespace {

constexpr const char* kTag = "GameApp";

} // namespace

std::vector<std::string> GameApp::classesWithoutBanner() {
    // Classes not in the library yet are named as their run-time type name will read; once a
    // class is there, its typeid takes the place of its name.
    return {
        typeid(HomeScene).name(),
        typeid(ReceptionScene).name(),
        typeid(MapScene).name(),
        typeid(PopDialog).name(),
        typeid(LoadingLayer).name(),
        BannerVisibiltyService::runtimeTypeName("PhotoScene"),
        BannerVisibiltyService::runtimeTypeName("PhotoSecondScene"),
        typeid(TransitionWithDelegate).name(),
    };
}

bool GameApp::onLaunch() {
    Director* director = Director::getInstance();
    // A view that already exists is kept; the 640 x 960 one is made only when the director has
    // none.
    if (!director->getOpenGLView()) {
        director->setOpenGLView(
            EglView::create(kViewName, static_cast<int>(kDesignWidth), static_cast<int>(kDesignHeight)));
    }
    // placeCurtain reads the design and visible sizes from KJVisibleRect, and enterFirstScene
    // already places a curtain, so this has to come before the first scene is built.
    KJVisibleRect::setupVisibleRect(kDesignWidth, kDesignHeight);
    NodeHelper::getInstance()->setDebugModel(true);
    KJAudioUtil::getInstance()->loadSwitches();
    AdsManager::getInstance()->listenToBridges();
    TVKMoreGameManager::listenToBridge();
    AdsManager::getInstance()->setLayoutBanner(kBannerLayoutNormal);
    BannerVisibiltyService::getInstance()->registerNodeClassWithOutBanner(classesWithoutBanner());
    AdsManager::getInstance()->showAds(kAdsBanner);
    BannerVisibiltyService::getInstance()->start();
    FileUtils::getInstance()->addSearchPath(kContentSearchPath, false);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0f / 60.0f);

    // Only builds the scene; nothing runs until runWithScene below.
    Scene* first = GameController::getInstance()->enterFirstScene(GameController::kHomeScene);
    if (!first) {
        // Keeps the director running; the log says which scene is missing.
        Log::error(kTag, "the first scene could not be built; an empty scene runs instead");
        first = Scene::create();
    }
    director->runWithScene(first);
    return true;
}

void GameApp::onEnterBackground() {
    Log::info(kTag, "applicationDidEnterBackground");
    Director::getInstance()->stopAnimation();
    AudioEngine::getInstance()->pauseBackgroundMusic();
}

void GameApp::onEnterForeground() {
    Log::info(kTag, "applicationWillEnterForeground");
    Director::getInstance()->startAnimation();
    // No interstitial is asked for when the resume counts as one inside the app. Otherwise the
    // latest loading layer takes the request, and if it has no parent, showAd pushes a loading
    // scene around it. The pointer is null until a first loading layer has been made.
    if (!TVKInternalLibManager::getInstance()->isResumedInApp()) {
        if (LoadingLayerBase* layer = LoadingLayerBase::_adInstance.get()) {
            layer->showAd(kAdsInterstitial, false);
        }
    }
    AudioEngine::getInstance()->resumeBackgroundMusic();
}
