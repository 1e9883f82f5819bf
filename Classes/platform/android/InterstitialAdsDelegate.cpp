#include "Classes/platform/android/InterstitialAdsDelegate.h"

#include "Classes/platform/android/InterstitialAds.h"

// A delegate that goes is forgotten, so no later event reaches it.
InterstitialAdsDelegate::~InterstitialAdsDelegate() {
    InterstitialAds::getInstance()->forgetDelegate(this);
}
