#include "Classes/platform/android/InterstitialAds.h"

#include "Classes/platform/android/InterstitialAdsDelegate.h"
#include "Classes/platform/android/InterstitialAdsJNI.h"

InterstitialAds* InterstitialAds::getInstance() {
    static InterstitialAds* const instance = new InterstitialAds();
    return instance;
}

bool InterstitialAds::show() {
    return InterstitialAdsJNI::getInstance()->show();
}

void InterstitialAds::forgetDelegate(InterstitialAdsDelegate* delegate) {
    if (delegate_ == delegate) {
        delegate_ = nullptr;
    }
}

void InterstitialAds::handleLoaded() {
    onLoaded();
    if (delegate_) {
        delegate_->onInterstitialLoaded();
    }
}

void InterstitialAds::handleLoadFailed(const std::string& message) {
    onLoadFailed(message);
    if (delegate_) {
        delegate_->onInterstitialLoadFailed(message);
    }
}

void InterstitialAds::handleClicked() {
    onClicked();
    if (delegate_) {
        delegate_->onInterstitialClicked();
    }
}

void InterstitialAds::handleExpanded() {
    onExpanded();
    if (delegate_) {
        delegate_->onInterstitialExpanded();
    }
}

void InterstitialAds::handleCollapsed() {
    onCollapsed();
    if (delegate_) {
        delegate_->onInterstitialCollapsed();
    }
}
