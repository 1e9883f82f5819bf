#pragma once

#include "engine/base/Singleton.h"

#include "Classes/platform/android/JavaBridge.h"

// Bridge to the Java banner class (com.common.android.ads.jni.BannerAdsJni). Silent without its
// Java object: commands do nothing and sizes are 0.
class BannerAdsJNI : public JavaBridge, public engine::Singleton<BannerAdsJNI> {
    friend class engine::Singleton<BannerAdsJNI>;

public:
    // Called by the Java side's native init with its object.
    bool init(JNIEnv* env, jobject object);

    void show();
    void remove();
    void setLayout(int layoutCode);
    int getAdViewWidth();
    int getAdViewHeight();

private:
    BannerAdsJNI() = default;

    struct Methods {
        jmethodID show = nullptr;
        jmethodID remove = nullptr;
        jmethodID setLayout = nullptr;
        jmethodID getAdViewWidth = nullptr;
        jmethodID getAdViewHeight = nullptr;
    };
    Methods methods_;
};
