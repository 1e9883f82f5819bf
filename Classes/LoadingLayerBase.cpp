/*
 * Ties the loading screen to the ads and tells SceneController whether an ad is open or closed.
 * showAd records the wanted type and connects to the signals of AdsManager; when the layer's entry
 * is over, onEnterTransitionDidFinish asks for the ad, or reports it closed if none was wanted.
 * The signal handlers carry that state on, and onExit cuts the connections and clears the request.
 */
#include "Classes/LoadingLayerBase.h"

#include "Classes/LoadingScene.h"
#include "Classes/SceneController.h"
#include "Classes/platform/android/AdsManager.h"
#include "engine/2d/actions/CallFunc.h"
#include "engine/base/Create.h"

using namespace engine;

RefPtr<LoadingLayerBase> LoadingLayerBase::_adInstance;

LoadingLayerBase* LoadingLayerBase::create() {
    return engine::create<LoadingLayerBase>();
}

LoadingLayerBase::~LoadingLayerBase() = default;

bool LoadingLayerBase::init() {
    if (!Layer::init()) {
        return false;
    }
    // Each new layer takes the place of the one before, and the reference keeps it alive without a
    // parent.
    _adInstance = this;
    return true;
}

void LoadingLayerBase::showAd(ADS_TYPE type, bool) {
    registerAdsCallback();
    // A layer without a parent is not on stage and would not get onEnterTransitionDidFinish, where
    // the ad is asked for, so a loading scene is pushed around it.
    if (type != kAdsRewarded && !getParent()) {
        LoadingScene* scene = LoadingScene::create();
        if (scene) {
            scene->addLoadingLayer(this);
            SceneController::getInstance()->pushScene(scene);
        }
    }
    adsType_ = type;
    adRequested_ = true;
}

void LoadingLayerBase::onAdsLoaded(ADS_TYPE type) {
    if (SceneController::getInstance()->isInloading() && type == adsType_ && adsType_ != kAdsRewarded) {
        AdsManager::getInstance()->showAds(type);
    }
}

void LoadingLayerBase::onAdsLoadFailed(const std::string&, ADS_TYPE type) {
    // A failed interstitial counts as closed, just as a collapsed one does.
    if (type == kAdsInterstitial) {
        SceneController::getInstance()->setAdClose(true);
    }
}

void LoadingLayerBase::onAdsClicked(ADS_TYPE) {}

void LoadingLayerBase::onAdsExpanded(ADS_TYPE type) {
    if (type == kAdsInterstitial) {
        SceneController::getInstance()->setAdClose(false);
        SceneController::getInstance()->setAdsShow();
    }
}

void LoadingLayerBase::onAdsCollapsed(ADS_TYPE type) {
    if (type == kAdsInterstitial) {
        SceneController::getInstance()->setAdClose(true);
        unRegisterAdsCallback();
    }
}

void LoadingLayerBase::registerAdsCallback() {
    AdsManager* ads = AdsManager::getInstance();
    // The handlers capture this, so the connections must not outlive the layer's time on stage;
    // onExit cuts them.
    clickedConnection_ = ads->adsClicked.connect([this](ADS_TYPE type) { onAdsClicked(type); });
    collapsedConnection_ = ads->adsCollapsed.connect([this](ADS_TYPE type) { onAdsCollapsed(type); });
    expandedConnection_ = ads->adsExpanded.connect([this](ADS_TYPE type) { onAdsExpanded(type); });
    loadedConnection_ = ads->adsLoaded.connect([this](ADS_TYPE type) { onAdsLoaded(type); });
    loadFailedConnection_ = ads->adsLoadFailed.connect(
        [this](std::string message, ADS_TYPE type) { onAdsLoadFailed(message, type); });
}

void LoadingLayerBase::unRegisterAdsCallback() {
    clickedConnection_.disconnect();
    collapsedConnection_.disconnect();
    expandedConnection_.disconnect();
    loadedConnection_.disconnect();
    loadFailedConnection_.disconnect();
}

void LoadingLayerBase::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    SceneController* controller = SceneController::getInstance();
    controller->enterLoading();
    if (!adRequested_) {
        controller->setAdClose(true);
        return;
    }
    if (adsType_ == kAdsRewarded) {
        return;
    }
    // Copied so that the action shows the type wanted now, even if showAd changes adsType_ before
    // it runs.
    const ADS_TYPE type = adsType_;
    runAction(CallFunc::create([type] {
        AdsManager::getInstance()->showAds(type);
        if (type == kAdsInterstitial) {
            SceneController::getInstance()->setAdClose(false);
        }
    }));
}

void LoadingLayerBase::onExit() {
    Layer::onExit();
    unRegisterAdsCallback();
    SceneController::getInstance()->exitLoading();
    // The same layer can come back on stage through _adInstance, and a request left standing would
    // ask for the old ad again.
    adRequested_ = false;
}
