/*
 * Keeps bannerShown_ in step with the banner's load results and tells one delegate of each.
 * Interstitial events arrive through the same slots and are filtered out by type.
 */
#include "Classes/platform/android/BannerController.h"

#include "Classes/platform/android/AdsManager.h"

BannerController::~BannerController() {
    releaseCallBack();
}

void BannerController::setUpEnvironment() {
    AdsManager* ads = AdsManager::getInstance();
    loadedConnection_ = ads->adsLoaded.connect([this](ADS_TYPE type) { onAdsLoaded(type); });
    loadFailedConnection_ = ads->adsLoadFailed.connect(
        [this](std::string message, ADS_TYPE type) { onAdsLoadFailed(message, type); });
}

void BannerController::releaseCallBack() {
    // Both lambdas hold this, so the destructor comes through here to cut them before the object
    // is gone.
    loadedConnection_.disconnect();
    loadFailedConnection_.disconnect();
}

void BannerController::onAdsLoaded(ADS_TYPE type) {
    if (type != kAdsBanner) {
        return;
    }
    bannerShown_ = true;
    // Runs a copy, so the delegate may replace itself through setDelegate during the call.
    if (auto delegate = delegate_) {
        delegate(true);
    }
}

void BannerController::onAdsLoadFailed(const std::string& message, ADS_TYPE type) {
    if (type != kAdsBanner) {
        return;
    }
    bannerShown_ = false;
    if (auto delegate = delegate_) {
        delegate(false);
    }
}
