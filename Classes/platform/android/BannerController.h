#pragma once

#include "Classes/platform/android/AdsTypes.h"
#include "Classes/platform/android/CallbackConnection.h"
#include "engine/base/Ref.h"
#include "engine/base/Singleton.h"

#include <functional>
#include <string>

// Tracks whether the banner has loaded, for button bars that place themselves around it. Only
// listens to the ad events after setUpEnvironment.
class BannerController : public engine::Ref, public engine::Singleton<BannerController> {
    friend class engine::Singleton<BannerController>;

public:
    ~BannerController() override;

    void setDelegate(std::function<void(bool)> delegate) { delegate_ = std::move(delegate); }
    bool isBannerShown() const { return bannerShown_; }

    // Takes the loaded and load-failed slots of AdsManager.
    void setUpEnvironment();
    // Empties them again.
    void releaseCallBack();

    void onAdsLoaded(ADS_TYPE type);
    void onAdsLoadFailed(const std::string& message, ADS_TYPE type);

private:
    BannerController() = default;

    bool bannerShown_ = false;
    std::function<void(bool)> delegate_;
    CallbackConnection loadedConnection_;
    CallbackConnection loadFailedConnection_;
};
