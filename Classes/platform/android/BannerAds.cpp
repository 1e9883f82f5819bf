/*
 * Passes commands straight down to BannerAdsJNI and events up through the handle methods. Each of
 * those pairs one slot with the delegate method of the same event, and deliver runs them in that
 * order.
 */
#include "Classes/platform/android/BannerAds.h"

#include "Classes/platform/android/BannerAdsDelegate.h"
#include "Classes/platform/android/BannerAdsJNI.h"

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
    // Zero means that Java gave no width, so a caller cannot take it for a measured size.
    return static_cast<float>(BannerAdsJNI::getInstance()->getAdViewWidth());
}

float BannerAds::getHeight() {
    return static_cast<float>(BannerAdsJNI::getInstance()->getAdViewHeight());
}

void BannerAds::handleLoaded() {
    deliver(onLoaded, &BannerAdsDelegate::onBannerLoaded);
}

void BannerAds::handleLoadFailed(const std::string& message) {
    deliver(onLoadFailed, &BannerAdsDelegate::onBannerLoadFailed, message);
}

void BannerAds::handleClicked() {
    deliver(onClicked, &BannerAdsDelegate::onBannerClicked);
}

void BannerAds::handleExpanded() {
    deliver(onExpanded, &BannerAdsDelegate::onBannerExpanded);
}

void BannerAds::handleCollapsed() {
    deliver(onCollapsed, &BannerAdsDelegate::onBannerCollapsed);
}
