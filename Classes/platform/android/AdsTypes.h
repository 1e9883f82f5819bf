#pragma once

#include <cstdint>

// Ad kinds as the ads bridge names them.
enum ADS_TYPE : int32_t {
    kAdsBanner = 2720,
    kAdsInterstitial = 2722,
    kAdsRewarded = 2724,
};

// Banner layout codes handed to the Java side: the normal place, or away from a screen that must
// not be covered.
enum LAYOUT_TYPE : int32_t {
    kBannerLayoutNormal = 161,
    kBannerLayoutAway = 167,
};
