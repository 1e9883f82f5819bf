/*
 * Carries calls from the game to the Java interstitial object and events from Java back to the
 * game. The Java object hands itself over through nativeInit, and show answers false until that
 * has succeeded. The event entries do not touch the game on the calling thread: they post a task
 * to the main-thread queue, and that task calls the matching handler of InterstitialAds.
 */
#include "Classes/platform/android/InterstitialAdsJNI.h"

#include "Classes/platform/android/InterstitialAds.h"
#include "Classes/platform/android/JNIHelper.h"
#include "engine/base/MainThreadQueue.h"

#include <string>

bool InterstitialAdsJNI::init(JNIEnv* env, jobject object) {
    // The id from an earlier init is dropped first, so after a failed attach callEnv refuses the
    // call.
    methods_ = {};
    if (!attach(env, object, "initial JNI InterstitialAds class Failed!", "Cache JNI jobject Java Failed!")) {
        return false;
    }
    return lookupInOrder(env, {{&methods_.show, "show", "()Z", "JNI get Java method show Failed!"}});
}

bool InterstitialAdsJNI::show() {
    JNIEnv* env = callEnv(methods_.show);
    // A call that threw gives nullopt, which becomes false just like a missing Java object.
    return env ? callBoolean(env, methods_.show).value_or(false) : false;
}

// Java events arrive on any thread; the game sees them on its main thread at the next frame.

extern "C" JNIEXPORT void JNICALL
Java_com_common_android_ads_jni_InterstitialAdsJni_nativeInit(JNIEnv* env, jobject thiz) {
    InterstitialAdsJNI::getInstance()->init(env, thiz);
}

extern "C" JNIEXPORT void JNICALL
Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialLoaded(JNIEnv*, jobject) {
    engine::MainThreadQueue::instance().post([] { InterstitialAds::getInstance()->handleLoaded(); });
}

extern "C" JNIEXPORT void JNICALL
Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialFailed(JNIEnv* env, jobject,
                                                                              jstring message) {
    // The text is copied out now because env and the jstring are valid only during this native
    // call, while the task runs later on another thread.
    std::string text = JNIHelper::toString(env, message);
    engine::MainThreadQueue::instance().post(
        [text] { InterstitialAds::getInstance()->handleLoadFailed(text); });
}

extern "C" JNIEXPORT void JNICALL
Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialClicked(JNIEnv*, jobject) {
    engine::MainThreadQueue::instance().post([] { InterstitialAds::getInstance()->handleClicked(); });
}

extern "C" JNIEXPORT void JNICALL
Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialCollapsed(JNIEnv*, jobject) {
    engine::MainThreadQueue::instance().post([] { InterstitialAds::getInstance()->handleCollapsed(); });
}

extern "C" JNIEXPORT void JNICALL
Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialExpanded(JNIEnv*, jobject) {
    engine::MainThreadQueue::instance().post([] { InterstitialAds::getInstance()->handleExpanded(); });
}
