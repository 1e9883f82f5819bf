#pragma once

#include "Classes/platform/android/AdsTypes.h"

#include <string>

// Optional listener of every ad event, after the event slots of AdsManager.
class AdsManagerDelegate {
public:
    virtual ~AdsManagerDelegate();

    virtual void onAdsLoaded(ADS_TYPE type) {}
    virtual void onAdsLoadFailed(const std::string& message, ADS_TYPE type) {}
    virtual void onAdsClicked(ADS_TYPE type) {}
    virtual void onAdsExpanded(ADS_TYPE type) {}
    virtual void onAdsCollapsed(ADS_TYPE type) {}
};
