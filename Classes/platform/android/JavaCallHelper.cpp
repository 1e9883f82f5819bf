/*
 * Sends requests made of strings from the game to Java and brings back lists of strings. invoke
 * hands target and method as text to accpetData on the object given to init, while invokeStatic
 * looks up the named class and static method itself. Both need the object from init, and both read
 * a Java answer through readAnswer. The native entries at the end let Java start and destroy the
 * helper and pass values to callBack.
 */
#include "Classes/platform/android/JavaCallHelper.h"

#include "Classes/platform/android/JNIHelper.h"
#include "Classes/platform/android/JavaLocalRef.h"
#include "engine/base/Log.h"

#include <optional>
#include <utility>

using engine::Log;
using engine::LogPriority;

JavaVM* JavaCallHelper::stJavaVM = nullptr;

// Parameters travel in a Java String[], so a bool is sent as "1" or "0".
void JavaCallHelper::_JniParams::insertParameter(bool value) {
    parameters.push_back(value ? "1" : "0");
}

void JavaCallHelper::destroy() {
    destroyInstance();
    // JNIHelper's own VM pointer is left as it is, so other bridges can still get an environment.
    stJavaVM = nullptr;
}

bool JavaCallHelper::init(JNIEnv* env, jobject object) {
    // A repeated init starts from nothing, so a step that fails cannot leave the old object paired
    // with a new method id.
    object_.reset();
    class_.reset();
    accpetData_ = nullptr;
    if (!env || env->GetJavaVM(&stJavaVM) != JNI_OK) {
        stJavaVM = nullptr;
        return false;
    }
    // invoke and invokeStatic get their environment from JNIHelper, which uses its own VM pointer
    // and not the one set above.
    JNIHelper::captureJavaVM(env);
    if (!object || !class_.take(env, env->GetObjectClass(object))) {
        return false;
    }
    // Takes two strings and a String[] and returns a String[]. The name is matched letter for
    // letter, so it has to stay as the Java method spells it.
    accpetData_ =
        JNIHelper::findMethod(env, class_.getClass(), "accpetData",
                              "(Ljava/lang/String;Ljava/lang/String;[Ljava/lang/String;)[Ljava/lang/"
                              "String;");
    if (!accpetData_) {
        Log::write(LogPriority::Debug, "TAG_JNI", "get Method acceptData id Failed!");
        return false;
    }
    // Taken last, because the two invoke functions read a held object as the sign that init got
    // this far.
    if (!object_.take(env, object)) {
        Log::write(LogPriority::Error, "from jni", "Cache javaObject Failed!");
        return false;
    }
    return true;
}

JavaCallHelper::_JniReturn JavaCallHelper::readAnswer(JNIEnv* env, jobjectArray answer) {
    // A null array gives the single entry kNoAnswer, while an empty array gives no entries, so the
    // two stay distinct.
    if (!answer) {
        return {{kNoAnswer}};
    }
    return {JNIHelper::toStrings(env, answer)};
}

JavaCallHelper::_JniReturn JavaCallHelper::invoke(const _JniParams& params) {
    JNIEnv* env = object_ ? JNIHelper::getJNIEnv() : nullptr;
    if (!env || !accpetData_) {
        return {{kNoJavaObject}};
    }
    JNIHelper::clearException(env);
    JavaLocalRef target(env, JNIHelper::newString(env, params.target));
    JavaLocalRef method(env, JNIHelper::newString(env, params.method));
    JavaLocalRef parameters(env, JNIHelper::newStringArray(env, params.parameters));
    JavaLocalRef answer(
        env, env->CallObjectMethod(object_.get(), accpetData_, target.get(), method.get(), parameters.get()));
    // A throw gets the same marker as a missing object; the caller cannot tell them apart.
    if (JNIHelper::clearException(env)) {
        return {{kNoJavaObject}};
    }
    return readAnswer(env, answer.as<jobjectArray>());
}

JavaCallHelper::_JniReturn JavaCallHelper::invokeStatic(const _JniParams& params) {
    // The object takes no part in the static call; it is tested only as proof of a completed init.
    JNIEnv* env = object_ ? JNIHelper::getJNIEnv() : nullptr;
    if (!env) {
        return {{kNoJavaObject}};
    }
    JNIHelper::clearException(env);
    // No class named is no class found: the request never falls back on the helper's own class.
    JavaLocalRef namedClass(env, params.target.empty() ? nullptr
                                                       : JNIHelper::findClass(env, params.target.c_str()));
    jclass javaClass = namedClass.as<jclass>();
    // Whatever class is named, its method must have the signature kStaticSignature, since the call
    // below passes exactly one String[].
    jmethodID method =
        javaClass ? JNIHelper::findStaticMethod(env, javaClass, params.method.c_str(), kStaticSignature)
                  : nullptr;
    // A call that throws counts as a missing method.
    std::optional<JavaLocalRef> answer;
    if (method) {
        JavaLocalRef parameters(env, JNIHelper::newStringArray(env, params.parameters));
        JavaLocalRef result(env, env->CallStaticObjectMethod(javaClass, method, parameters.get()));
        if (!JNIHelper::clearException(env)) {
            answer = std::move(result);
        }
    }
    // Reached for a missing class, a missing method or a throw. The result is empty here, where
    // invoke would give kNoJavaObject.
    if (!answer) {
        Log::print(LogPriority::Debug, "TAG_JNI", "Failed to find static method id of %s",
                   params.method.c_str());
        return {};
    }
    // A method that returned null has still filled answer, so it comes out as kNoAnswer and not as
    // the empty result above.
    return readAnswer(env, answer->as<jobjectArray>());
}

void JavaCallHelper::callBack(int code, const std::vector<std::string>& values) {
    // The game asks nothing of these answers yet.
    (void)code;
    (void)values;
}

extern "C" JNIEXPORT void JNICALL Java_com_common_jni_AndroidAgent_nativeInit(JNIEnv* env, jobject thiz) {
    JavaCallHelper::getInstance()->init(env, thiz);
}

extern "C" JNIEXPORT void JNICALL Java_com_common_jni_AndroidAgent_nativeDestroy(JNIEnv*, jobject) {
    JavaCallHelper::destroy();
}

// Runs callBack directly on the thread Java calls from, without going through a main-thread queue.
extern "C" JNIEXPORT void JNICALL Java_com_common_jni_AndroidAgent_callBack(JNIEnv* env, jobject, jint code,
                                                                            jobjectArray values) {
    JavaCallHelper::getInstance()->callBack(code, JNIHelper::toStrings(env, values));
}
