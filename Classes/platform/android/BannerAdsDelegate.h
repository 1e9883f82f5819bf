#pragma once

#include <string>

// Receives the banner's Java events after the event functions of BannerAds have run.
class BannerAdsDelegate {
public:
    virtual ~BannerAdsDelegate();

    virtual void onBannerLoaded() {}
    virtual void onBannerLoadFailed(const std::string& message) {}
    virtual void onBannerClicked() {}
    virtual void onBannerExpanded() {}
    virtual void onBannerCollapsed() {}
};
