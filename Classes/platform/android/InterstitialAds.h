#pragma once

#include "engine/base/Singleton.h"

#include "Classes/platform/android/AdEvents.h"

#include <string>

class InterstitialAdsDelegate;

// The native face of the interstitial: forwards show to the interstitial bridge and hands the Java
// side's interstitial events (always on the main thread) first to the event functions, then to the delegate.
class InterstitialAds : public AdEvents<InterstitialAdsDelegate>, public engine::Singleton<InterstitialAds> {
    friend class engine::Singleton<InterstitialAds>;

public:
    // True when the Java side showed an ad.
    bool show();

    // Called by the interstitial bridge's native event entries, on the main thread.
    void handleLoaded();
    void handleLoadFailed(const std::string& message);
    void handleClicked();
    void handleExpanded();
    void handleCollapsed();

private:
    InterstitialAds() = default;
};
