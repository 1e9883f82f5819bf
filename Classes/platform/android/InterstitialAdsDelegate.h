#pragma once

#include <string>

// Receives the interstitial's Java events after the event functions of InterstitialAds have run.
class InterstitialAdsDelegate {
public:
    virtual ~InterstitialAdsDelegate();

    virtual void onInterstitialLoaded() {}
    virtual void onInterstitialLoadFailed(const std::string& message) {}
    virtual void onInterstitialClicked() {}
    virtual void onInterstitialExpanded() {}
    virtual void onInterstitialCollapsed() {}
};
