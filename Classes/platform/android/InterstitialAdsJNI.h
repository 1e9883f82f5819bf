#pragma once

#include "engine/base/Singleton.h"

#include "Classes/platform/android/JavaBridge.h"

// Bridge to the Java interstitial class (com.common.android.ads.jni.InterstitialAdsJni). Silent
// without its Java object: show answers false.
class InterstitialAdsJNI : public JavaBridge, public engine::Singleton<InterstitialAdsJNI> {
    friend class engine::Singleton<InterstitialAdsJNI>;

public:
    bool init(JNIEnv* env, jobject object);

    // True when the Java side showed an ad.
    bool show();

private:
    InterstitialAdsJNI() = default;

    struct Methods {
        jmethodID show = nullptr;
    };
    Methods methods_;
};
