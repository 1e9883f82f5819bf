/*
 * Passes show requests down to the JNI bridge and Java events up to the game. Each handler pairs
 * one event slot with the matching delegate method and leaves the calling of both to deliver.
 */
#include "Classes/platform/android/InterstitialAds.h"

#include "Classes/platform/android/InterstitialAdsDelegate.h"
#include "Classes/platform/android/InterstitialAdsJNI.h"

bool InterstitialAds::show() {
    return InterstitialAdsJNI::getInstance()->show();
}

void InterstitialAds::handleLoaded() {
    deliver(onLoaded, &InterstitialAdsDelegate::onInterstitialLoaded);
}

void InterstitialAds::handleLoadFailed(const std::string& message) {
    deliver(onLoadFailed, &InterstitialAdsDelegate::onInterstitialLoadFailed, message);
}

void InterstitialAds::handleClicked() {
    deliver(onClicked, &InterstitialAdsDelegate::onInterstitialClicked);
}

void InterstitialAds::handleExpanded() {
    deliver(onExpanded, &InterstitialAdsDelegate::onInterstitialExpanded);
}

void InterstitialAds::handleCollapsed() {
    deliver(onCollapsed, &InterstitialAdsDelegate::onInterstitialCollapsed);
}
