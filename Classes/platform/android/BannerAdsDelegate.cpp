#include "Classes/platform/android/BannerAdsDelegate.h"

#include "Classes/platform/android/BannerAds.h"

// A delegate that goes is forgotten, so no later event reaches it.
BannerAdsDelegate::~BannerAdsDelegate() {
    BannerAds::getInstance()->forgetDelegate(this);
}
