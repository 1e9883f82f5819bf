#include "Classes/platform/android/BannerAds.h"

#include "Classes/platform/android/BannerAdsDelegate.h"
#include "Classes/platform/android/BannerAdsJNI.h"

BannerAds* BannerAds::getInstance() {
    static BannerAds* const instance = new BannerAds();
    return instance;
}

void BannerAds::show() {
    BannerAdsJNI::getInstance()->show();
}

void BannerAds::remove() {
    BannerAdsJNI::getInstance()->remove();
}

void BannerAds::setLayout(int layoutCode) {
    BannerAdsJNI::getInstance()->setLayout(layoutCode);
}

float BannerAds::getWidth() {
    return static_cast<float>(BannerAdsJNI::getInstance()->getAdViewWidth());
}

float BannerAds::getHeight() {
    return static_cast<float>(BannerAdsJNI::getInstance()->getAdViewHeight());
}

void BannerAds::forgetDelegate(BannerAdsDelegate* delegate) {
    if (delegate_ == delegate) {
        delegate_ = nullptr;
    }
}

void BannerAds::handleLoaded() {
    onLoaded();
    if (delegate_) {
        delegate_->onBannerLoaded();
    }
}

void BannerAds::handleLoadFailed(const std::string& message) {
    onLoadFailed(message);
    if (delegate_) {
        delegate_->onBannerLoadFailed(message);
    }
}

void BannerAds::handleClicked() {
    onClicked();
    if (delegate_) {
        delegate_->onBannerClicked();
    }
}

void BannerAds::handleExpanded() {
    onExpanded();
    if (delegate_) {
        delegate_->onBannerExpanded();
    }
}

void BannerAds::handleCollapsed() {
    onCollapsed();
    if (delegate_) {
        delegate_->onBannerCollapsed();
    }
}
