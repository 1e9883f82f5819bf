#pragma once

#include "engine/base/Singleton.h"

#include "Classes/platform/android/AdEvents.h"

#include <string>

class BannerAdsDelegate;

// The native face of the banner: forwards commands to the banner bridge and hands the Java side's
// banner events (always on the main thread) first to the event functions, then to the delegate.
class BannerAds : public AdEvents<BannerAdsDelegate>, public engine::Singleton<BannerAds> {
    friend class engine::Singleton<BannerAds>;

public:
    void show();
    void remove();
    void setLayout(int layoutCode);
    float getWidth();
    float getHeight();

    // Called by the banner bridge's native event entries, on the main thread.
    void handleLoaded();
    void handleLoadFailed(const std::string& message);
    void handleClicked();
    void handleExpanded();
    void handleCollapsed();

private:
    BannerAds() = default;
};
