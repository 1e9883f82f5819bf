/*
 * Declares the calls that carry events, screen names, user properties and the debug switch to
 * Java. init fills methods_ and the other calls take their ids from it, so what is sent before
 * init is lost, not queued.
 */
#pragma once

#include "engine/base/Singleton.h"

#include "Classes/platform/android/JavaBridge.h"

#include <map>
#include <string>

// Bridge to the Java analytics class (com.common.android.analyticscenter.AnalyticsCenterJni).
// Silent without its Java object: commands do nothing and getDebugMode answers false.
class AnalyticsJNI : public JavaBridge, public engine::Singleton<AnalyticsJNI> {
    friend class engine::Singleton<AnalyticsJNI>;

public:
    // False when the object cannot be attached or a required method is not found; a missing
    // sendTimedEvent alone does not cause it.
    bool init(JNIEnv* env, jobject object);

    void sendEvent(const std::string& eventName, const std::string& value);
    void sendEvent(const std::string& eventName, const std::map<std::string, std::string>& values);
    // Relies on the optional Java method, so it may do nothing even after init returned true.
    void sendEvent(const std::string& category, const std::string& action, const std::string& label,
                   long long value);
    void sendScreenEvent(const std::string& screenName);
    void setUserProperties(const std::string& key, const std::string& value);
    void setDebugMode(bool debug);
    void endSession();
    bool getDebugMode();

private:
    AnalyticsJNI() = default;

    // A null id marks a method that has not been found.
    struct Methods {
        jmethodID sendEventWithValue = nullptr;
        jmethodID sendEventWithMap = nullptr;
        jmethodID sendTimedEvent = nullptr;
        jmethodID sendScreenEvent = nullptr;
        jmethodID setUserProperties = nullptr;
        jmethodID setDebugMode = nullptr;
        jmethodID endSession = nullptr;
        jmethodID getDebugMode = nullptr;
    };
    Methods methods_;
};
