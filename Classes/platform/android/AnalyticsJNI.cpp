/*
 * Looks up the Java analytics methods once, when Java calls nativeInit, and then turns each C++
 * call into a Java call through the stored ids. Every command follows the same steps: ask callEnv
 * for an environment for that method, wrap the strings as Java objects, and call with arguments in
 * the order of the signature. A null environment ends the command without a call, so callers need
 * no check of their own.
 */
#include "Classes/platform/android/AnalyticsJNI.h"

#include "Classes/platform/android/JNIHelper.h"

bool AnalyticsJNI::init(JNIEnv* env, jobject object) {
    // Drops the ids of an earlier init first, so a failure further down cannot leave ids that
    // belong to a previous object.
    methods_ = {};
    if (!attach(env, object, "initial JNI Analytics class Failed!",
                "Cache JNI Analytics jobject Java Failed!")) {
        return false;
    }
    // Both methods are called sendEvent in Java, so only the signature tells the overloads apart.
    // These two are required: if either is missing, init ends here and the ids below stay null.
    if (!lookupInOrder(
            env, {
                     {&methods_.sendEventWithValue, "sendEvent", "(Ljava/lang/String;Ljava/lang/String;)V",
                      "JNI get Java method sendEvent(String, String) Failed!"},
                     {&methods_.sendEventWithMap, "sendEvent", "(Ljava/lang/String;Ljava/util/HashMap;)V",
                      "JNI get Java method sendEvent(String, HashMap) Failed!"},
                 })) {
        return false;
    }
    // The only optional method: missing, it does not stop the lookup.
    lookupInOrder(env, {{&methods_.sendTimedEvent, "sendEvent",
                         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;J)V",
                         "JNI get Java method sendEvent(String, String, String, long) Failed!"}});
    // The result covers just this last group, since failures of the earlier required steps have
    // already returned and the optional one is ignored.
    return lookupInOrder(
        env, {
                 {&methods_.sendScreenEvent, "sendScreenEvent", "(Ljava/lang/String;)V",
                  "JNI get Java method sendScreenEvent Failed!"},
                 {&methods_.setUserProperties, "setUserProperties", "(Ljava/lang/String;Ljava/lang/String;)V",
                  "JNI get Java method setUserProperty Failed!"},
                 {&methods_.setDebugMode, "setDebugMode", "(Z)V", "JNI get Java method setDubugMode Failed!"},
                 {&methods_.endSession, "endSession", "()V", "JNI get Java method endSession Failed!"},
                 {&methods_.getDebugMode, "getDebugMode", "()Z", "JNI get Java method getDebugMode Failed!"},
             });
}

void AnalyticsJNI::sendEvent(const std::string& eventName, const std::string& value) {
    if (JNIEnv* env = callEnv(methods_.sendEventWithValue)) {
        // The refs are named locals so that they outlive the call below, which receives only the
        // raw handles from get().
        JavaLocalRef name(env, JNIHelper::newString(env, eventName));
        JavaLocalRef text(env, JNIHelper::newString(env, value));
        callVoid(env, methods_.sendEventWithValue,
                 {JNIHelper::objectArg(name.get()), JNIHelper::objectArg(text.get())});
    }
}

void AnalyticsJNI::sendEvent(const std::string& eventName, const std::map<std::string, std::string>& values) {
    JNIEnv* env = callEnv(methods_.sendEventWithMap);
    if (!env) {
        return;
    }
    JavaLocalRef map = JNIHelper::newHashMap(env, values);
    // With no map the event is dropped whole rather than sent without its values.
    if (!map) {
        return;
    }
    JavaLocalRef name(env, JNIHelper::newString(env, eventName));
    callVoid(env, methods_.sendEventWithMap,
             {JNIHelper::objectArg(name.get()), JNIHelper::objectArg(map.get())});
}

void AnalyticsJNI::sendEvent(const std::string& category, const std::string& action, const std::string& label,
                             long long value) {
    if (JNIEnv* env = callEnv(methods_.sendTimedEvent)) {
        JavaLocalRef javaCategory(env, JNIHelper::newString(env, category));
        JavaLocalRef javaAction(env, JNIHelper::newString(env, action));
        JavaLocalRef javaLabel(env, JNIHelper::newString(env, label));
        // Three strings and then a long, as the J at the end of the signature demands; a different
        // order or width would not match the Java method.
        callVoid(env, methods_.sendTimedEvent,
                 {JNIHelper::objectArg(javaCategory.get()), JNIHelper::objectArg(javaAction.get()),
                  JNIHelper::objectArg(javaLabel.get()), JNIHelper::longArg(value)});
    }
}

void AnalyticsJNI::sendScreenEvent(const std::string& screenName) {
    if (JNIEnv* env = callEnv(methods_.sendScreenEvent)) {
        JavaLocalRef name(env, JNIHelper::newString(env, screenName));
        callVoid(env, methods_.sendScreenEvent, {JNIHelper::objectArg(name.get())});
    }
}

void AnalyticsJNI::setUserProperties(const std::string& key, const std::string& value) {
    if (JNIEnv* env = callEnv(methods_.setUserProperties)) {
        JavaLocalRef javaKey(env, JNIHelper::newString(env, key));
        JavaLocalRef javaValue(env, JNIHelper::newString(env, value));
        callVoid(env, methods_.setUserProperties,
                 {JNIHelper::objectArg(javaKey.get()), JNIHelper::objectArg(javaValue.get())});
    }
}

void AnalyticsJNI::setDebugMode(bool debug) {
    if (JNIEnv* env = callEnv(methods_.setDebugMode)) {
        callVoid(env, methods_.setDebugMode, {JNIHelper::boolArg(debug)});
    }
}

void AnalyticsJNI::endSession() {
    if (JNIEnv* env = callEnv(methods_.endSession)) {
        callVoid(env, methods_.endSession);
    }
}

bool AnalyticsJNI::getDebugMode() {
    JNIEnv* env = callEnv(methods_.getDebugMode);
    // False stands for three cases: debug mode is off, the method cannot be called, or the call
    // gave no value.
    return env ? callBoolean(env, methods_.getDebugMode).value_or(false) : false;
}

// The Java runtime finds this function by its name, which spells out the package, class and
// method, so a rename on either side breaks the link. Java gets no answer about a failed init.
extern "C" JNIEXPORT void JNICALL
Java_com_common_android_analyticscenter_AnalyticsCenterJni_nativeInit(JNIEnv* env, jobject thiz) {
    AnalyticsJNI::getInstance()->init(env, thiz);
}
