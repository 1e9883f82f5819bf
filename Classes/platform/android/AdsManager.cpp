/*
 * Carries banner and interstitial commands to the bridges and brings their events back on two
 * paths. The lambdas set in listenToBridges feed the typed slots; the delegate overrides further
 * down feed the one listener and keep the interstitial count. The bridges run their own slot
 * before the delegate, so a slot handler here sees an event before the listener and before
 * fullScreenCount_ has changed.
 */
#include "Classes/platform/android/AdsManager.h"

#include "Classes/platform/android/AdsManagerDelegate.h"
#include "Classes/platform/android/BannerAds.h"
#include "Classes/platform/android/InterstitialAds.h"

AdsManager::AdsManager() {
    listenToBridges();
}

void AdsManager::listenToBridges() {
    BannerAds* banner = BannerAds::getInstance();
    banner->onLoaded.set([this] { adsLoaded(kAdsBanner); });
    banner->onLoadFailed.set([this](std::string message) { adsLoadFailed(message, kAdsBanner); });
    banner->onClicked.set([this] { adsClicked(kAdsBanner); });
    banner->onExpanded.set([this] { adsExpanded(kAdsBanner); });
    banner->onCollapsed.set([this] { adsCollapsed(kAdsBanner); });
    banner->setDelegate(this);

    InterstitialAds* interstitial = InterstitialAds::getInstance();
    interstitial->onLoaded.set([this] { adsLoaded(kAdsInterstitial); });
    interstitial->onLoadFailed.set([this](std::string message) { adsLoadFailed(message, kAdsInterstitial); });
    interstitial->onClicked.set([this] { adsClicked(kAdsInterstitial); });
    interstitial->onExpanded.set([this] { adsExpanded(kAdsInterstitial); });
    interstitial->onCollapsed.set([this] { adsCollapsed(kAdsInterstitial); });
    // The lambdas alone would keep the slots working, but without this the listener would hear
    // nothing of interstitials and fullScreenCount_ would stay still.
    interstitial->setDelegate(this);
}

bool AdsManager::showAds(ADS_TYPE type) {
    switch (type) {
    case kAdsInterstitial:
        return InterstitialAds::getInstance()->show();
    case kAdsBanner:
        BannerAds::getInstance()->show();
        // Records the request, not its outcome: the banner's show returns nothing, so the flag
        // turns true even while no Java object is attached.
        bannerShown_ = true;
        return true;
    default:
        return false;
    }
}

void AdsManager::removeAds(ADS_TYPE type) {
    if (type != kAdsBanner) {
        return;
    }
    BannerAds::getInstance()->remove();
    bannerShown_ = false;
}

void AdsManager::setLayoutBanner(LAYOUT_TYPE layout) {
    BannerAds::getInstance()->setLayout(layout);
}

void AdsManager::forgetListener(AdsManagerDelegate* listener) {
    // A listener that has already been replaced must not clear its successor.
    if (listener_ == listener) {
        listener_ = nullptr;
    }
}

void AdsManager::onBannerLoaded() {
    if (listener_) {
        listener_->onAdsLoaded(kAdsBanner);
    }
}

void AdsManager::onBannerLoadFailed(const std::string& message) {
    if (listener_) {
        listener_->onAdsLoadFailed(message, kAdsBanner);
    }
}

void AdsManager::onBannerClicked() {
    if (listener_) {
        listener_->onAdsClicked(kAdsBanner);
    }
}

void AdsManager::onBannerExpanded() {
    if (listener_) {
        listener_->onAdsExpanded(kAdsBanner);
    }
}

void AdsManager::onBannerCollapsed() {
    if (listener_) {
        listener_->onAdsCollapsed(kAdsBanner);
    }
}

void AdsManager::onInterstitialLoaded() {
    if (listener_) {
        listener_->onAdsLoaded(kAdsInterstitial);
    }
}

void AdsManager::onInterstitialLoadFailed(const std::string& message) {
    if (listener_) {
        listener_->onAdsLoadFailed(message, kAdsInterstitial);
    }
}

void AdsManager::onInterstitialClicked() {
    if (listener_) {
        listener_->onAdsClicked(kAdsInterstitial);
    }
}

void AdsManager::onInterstitialExpanded() {
    // Counted before the listener is told, so onAdsExpanded reads the new value: opening takes 0
    // to 1 and the matching collapse takes it back to 0.
    ++fullScreenCount_;
    if (listener_) {
        listener_->onAdsExpanded(kAdsInterstitial);
    }
}

void AdsManager::onInterstitialCollapsed() {
    --fullScreenCount_;
    if (listener_) {
        listener_->onAdsCollapsed(kAdsInterstitial);
    }
}
