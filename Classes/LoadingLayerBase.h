#pragma once

#include "Classes/platform/android/AdsTypes.h"
#include "Classes/platform/android/CallbackConnection.h"
#include "engine/2d/Layer.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"

#include <string>

// The layer of a loading scene: shows the interstitial asked for this loading once it is on stage
// and tells SceneController how the ad goes. The newest one stays alive as _adInstance, for the
// interstitial on return to the foreground.
class LoadingLayerBase : public engine::Layer {
    friend struct engine::CreateAccess;

public:
    // The most recently initialised loading layer, retained.
    static engine::RefPtr<LoadingLayerBase> _adInstance;

    static LoadingLayerBase* create();
    ~LoadingLayerBase() override;

    bool init() override;

    // Asks for an ad for this loading. Off stage, the layer goes into a new loading scene pushed
    // over the running one. The flag is not used.
    void showAd(ADS_TYPE type, bool flag);

    ADS_TYPE getAdsType() const { return adsType_; }
    bool isAdRequested() const { return adRequested_; }

    void onAdsLoaded(ADS_TYPE type);
    void onAdsLoadFailed(const std::string& message, ADS_TYPE type);
    void onAdsClicked(ADS_TYPE type);
    void onAdsExpanded(ADS_TYPE type);
    void onAdsCollapsed(ADS_TYPE type);

    // Fills the five ad event slots of AdsManager with this layer's handlers; they end with it.
    void registerAdsCallback();
    void unRegisterAdsCallback();

    void onEnterTransitionDidFinish() override;
    void onExit() override;

protected:
    LoadingLayerBase() = default;

private:
    ADS_TYPE adsType_ = kAdsBanner;
    bool adRequested_ = false;
    CallbackConnection loadedConnection_;
    CallbackConnection loadFailedConnection_;
    CallbackConnection clickedConnection_;
    CallbackConnection expandedConnection_;
    CallbackConnection collapsedConnection_;
};
