/*
 * Calls one static Java method through JNI and reports only whether the call went through. The int
 * it returns goes to the debug log and does not affect the answer.
 */
#include "Classes/platform/android/CAndJava.h"

#include "Classes/platform/android/JNIHelper.h"
#include "Classes/platform/android/JavaLocalRef.h"
#include "engine/base/Log.h"

using engine::Log;
using engine::LogPriority;

bool CAndJava::cOpenUrl() {
    return cOpenUrlOn(kActivityClass);
}

bool CAndJava::cOpenUrlOn(const char* activityClass) {
    JNIEnv* env = JNIHelper::getJNIEnv();
    if (!env) {
        return false;
    }
    JNIHelper::clearException(env);
    JavaLocalRef javaClass(env, JNIHelper::findClass(env, activityClass));
    jmethodID openUrl = JNIHelper::findStaticMethod(env, javaClass.as<jclass>(), "OpenUrl", "()I");
    // A class that was not found ends here too, because findStaticMethod answers null for a null
    // class.
    if (!openUrl) {
        return false;
    }
    const jint result = env->CallStaticIntMethod(javaClass.as<jclass>(), openUrl);
    if (JNIHelper::clearException(env)) {
        return false;
    }
    javaClass.reset();
    Log::print(LogPriority::Debug, "cGetPlatformCode", "cGetPlatformCode%d", static_cast<int>(result));
    return true;
}
