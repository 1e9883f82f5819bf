#pragma once

#include "engine/base/Singleton.h"

#include "Classes/platform/android/AdsTypes.h"
#include "Classes/platform/android/BannerAdsDelegate.h"
#include "Classes/platform/android/CallbackSlot.h"
#include "Classes/platform/android/InterstitialAdsDelegate.h"

#include <string>

class AdsManagerDelegate;

// The game's face of the banner and interstitial bridges: commands go to the Java side, and every
// Java ad event reaches the matching slot below with its ad type, then the optional listener.
// Slots are called through a copy, so a handler may empty or refill its own slot; an owner that
// may end first fills a slot with connect() and keeps the connection.
class AdsManager : public BannerAdsDelegate,
                   public InterstitialAdsDelegate,
                   public engine::Singleton<AdsManager> {
    friend class engine::Singleton<AdsManager>;

public:
    AdsManager(const AdsManager&) = delete;
    AdsManager& operator=(const AdsManager&) = delete;

    // Interstitial: the Java side's answer (true when an ad was shown). Banner: always true.
    // Any other type: false.
    bool showAds(ADS_TYPE type);
    // Only the banner can be removed.
    void removeAds(ADS_TYPE type);
    void setLayoutBanner(LAYOUT_TYPE layout);

    bool isBannerShown() const { return bannerShown_; }
    // Interstitials open: expanded minus collapsed.
    int getFullScreenCount() const { return fullScreenCount_; }

    void setListener(AdsManagerDelegate* listener) { listener_ = listener; }
    AdsManagerDelegate* getListener() const { return listener_; }
    // A listener that goes is forgotten.
    void forgetListener(AdsManagerDelegate* listener);
    // Ties the manager to the banner and interstitial bridges' event slots (done when it is made;
    // the game does it again at launch, taking back slots another owner let go).
    void listenToBridges();
    // A test's fresh manager in place of the current one (which is handed back, still alive).
    using engine::Singleton<AdsManager>::replaceInstance;

    CallbackSlot<ADS_TYPE> adsLoaded;
    CallbackSlot<std::string, ADS_TYPE> adsLoadFailed;
    CallbackSlot<ADS_TYPE> adsClicked;
    CallbackSlot<ADS_TYPE> adsExpanded;
    CallbackSlot<ADS_TYPE> adsCollapsed;

protected:
    void onBannerLoaded() override;
    void onBannerLoadFailed(const std::string& message) override;
    void onBannerClicked() override;
    void onBannerExpanded() override;
    void onBannerCollapsed() override;

    void onInterstitialLoaded() override;
    void onInterstitialLoadFailed(const std::string& message) override;
    void onInterstitialClicked() override;
    void onInterstitialExpanded() override;
    void onInterstitialCollapsed() override;

private:
    AdsManager();
    ~AdsManager() override = default;

    int fullScreenCount_ = 0;
    bool bannerShown_ = false;
    AdsManagerDelegate* listener_ = nullptr;
};
