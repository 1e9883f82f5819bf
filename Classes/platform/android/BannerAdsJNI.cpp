/*
 * Connects the banner to Java in both directions. Commands run at once on the calling thread
 * through the ids that init stored. Events come in through the exported functions, which only post
 * a task to the main thread queue; the task then calls BannerAds, so no game code runs on the Java
 * thread.
 */
#include "Classes/platform/android/BannerAdsJNI.h"

#include "Classes/platform/android/BannerAds.h"
#include "Classes/platform/android/JNIHelper.h"
#include "engine/base/MainThreadQueue.h"

#include <string>

bool BannerAdsJNI::init(JNIEnv* env, jobject object) {
    // Forgets the ids of an earlier object before attaching, so that a failed attach leaves
    // nothing to call.
    methods_ = {};
    if (!attach(env, object, "initial JNI BannerAds class Failed!", "Cache JNI jobject Java Failed!")) {
        return false;
    }
    return lookupInOrder(
        env,
        {
            {&methods_.show, "show", "()V", "JNI get Java method show Failed!"},
            {&methods_.remove, "remove", "()V", "JNI get Java method remove Failed!"},
            {&methods_.setLayout, "setLayout", "(I)V", "JNI get Java method setLayout Failed!"},
            {&methods_.getAdViewWidth, "getAdViewWidth", "()I", "JNI get Java method getAdviewWidth Failed!"},
            {&methods_.getAdViewHeight, "getAdViewHeight", "()I",
             "JNI get Java method getAdviewHeight Failed!"},
        });
}

void BannerAdsJNI::show() {
    if (JNIEnv* env = callEnv(methods_.show)) {
        callVoid(env, methods_.show);
    }
}

void BannerAdsJNI::remove() {
    if (JNIEnv* env = callEnv(methods_.remove)) {
        callVoid(env, methods_.remove);
    }
}

void BannerAdsJNI::setLayout(int layoutCode) {
    if (JNIEnv* env = callEnv(methods_.setLayout)) {
        callVoid(env, methods_.setLayout, {JNIHelper::intArg(layoutCode)});
    }
}

int BannerAdsJNI::getAdViewWidth() {
    JNIEnv* env = callEnv(methods_.getAdViewWidth);
    // Both a missing environment and a call without a value end as 0.
    return env ? callInt(env, methods_.getAdViewWidth).value_or(0) : 0;
}

int BannerAdsJNI::getAdViewHeight() {
    JNIEnv* env = callEnv(methods_.getAdViewHeight);
    return env ? callInt(env, methods_.getAdViewHeight).value_or(0) : 0;
}

// Java events arrive on any thread; the game sees them on its main thread at the next frame.

extern "C" JNIEXPORT void JNICALL Java_com_common_android_ads_jni_BannerAdsJni_nativeInit(JNIEnv* env,
                                                                                          jobject thiz) {
    // Java may create its object again; init then starts over with the new one.
    BannerAdsJNI::getInstance()->init(env, thiz);
}

extern "C" JNIEXPORT void JNICALL Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerLoaded(JNIEnv*,
                                                                                                    jobject) {
    // The lambda captures nothing and asks for the instance when it runs, so BannerAds is first
    // touched on the main thread.
    engine::MainThreadQueue::instance().post([] { BannerAds::getInstance()->handleLoaded(); });
}

extern "C" JNIEXPORT void JNICALL
Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerFailed(JNIEnv* env, jobject, jstring message) {
    // The jstring is valid only during this native call, while the task runs later. The text is
    // therefore converted here and captured by value, giving the task its own copy.
    std::string text = JNIHelper::toString(env, message);
    engine::MainThreadQueue::instance().post([text] { BannerAds::getInstance()->handleLoadFailed(text); });
}

extern "C" JNIEXPORT void JNICALL
Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerClicked(JNIEnv*, jobject) {
    engine::MainThreadQueue::instance().post([] { BannerAds::getInstance()->handleClicked(); });
}

extern "C" JNIEXPORT void JNICALL
Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerCollapsed(JNIEnv*, jobject) {
    engine::MainThreadQueue::instance().post([] { BannerAds::getInstance()->handleCollapsed(); });
}

extern "C" JNIEXPORT void JNICALL
Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerExpanded(JNIEnv*, jobject) {
    engine::MainThreadQueue::instance().post([] { BannerAds::getInstance()->handleExpanded(); });
}
