/*
 * Keeps a Java object and its class as global references and runs checked calls on that object. A
 * derived bridge calls attach first, then lookupInOrder to fill its method ids, and asks callEnv
 * for an environment before a call. The call functions test neither the environment nor the
 * object, so a null from callEnv must stop the caller.
 */
#include "Classes/platform/android/JavaBridge.h"

#include "Classes/platform/android/JNIHelper.h"
#include "engine/base/Log.h"

#include <vector>

using engine::Log;
using engine::LogPriority;

namespace {

// The ...MethodA functions read their arguments from a contiguous jvalue array, in the order of
// the Java parameters.
std::vector<jvalue> arguments(std::initializer_list<jvalue> args) {
    return std::vector<jvalue>(args);
}

} // namespace

void JavaBridge::detach() {
    object_.reset();
    class_.reset();
}

bool JavaBridge::attach(JNIEnv* env, jobject object, std::string_view noClassLine,
                        std::string_view noObjectLine) {
    // The old references go first, so a failed attach does not leave the bridge calling the
    // previous object.
    detach();
    JNIHelper::captureJavaVM(env);
    if (!env || !object) {
        log(noClassLine);
        return false;
    }
    JNIHelper::clearException(env);
    if (!class_.take(env, env->GetObjectClass(object))) {
        log(noClassLine);
        return false;
    }
    if (!object_.take(env, object)) {
        // Class and object are held together or not at all.
        class_.reset();
        log(noObjectLine);
        return false;
    }
    return true;
}

bool JavaBridge::lookupInOrder(JNIEnv* env, std::initializer_list<JavaMethodSignature> methods) const {
    for (const JavaMethodSignature& method : methods) {
        *method.id = JNIHelper::findMethod(env, javaClass(), method.name, method.signature);
        // The missing method's id is now null, but ids further down the list keep their old
        // values, so a bridge should clear its ids before the lookup.
        if (!*method.id) {
            log(method.missingLine);
            return false;
        }
    }
    return true;
}

JNIEnv* JavaBridge::callEnv(jmethodID method) const {
    if (!object_ || !method) {
        return nullptr;
    }
    JNIEnv* env = JNIHelper::getJNIEnv();
    // clearException accepts a null environment, so a failed getJNIEnv simply passes through as
    // null.
    JNIHelper::clearException(env);
    return env;
}

bool JavaBridge::callVoid(JNIEnv* env, jmethodID method, std::initializer_list<jvalue> args) const {
    const auto values = arguments(args);
    env->CallVoidMethodA(object_.get(), method, values.data());
    return !JNIHelper::clearException(env);
}

std::optional<bool> JavaBridge::callBoolean(JNIEnv* env, jmethodID method,
                                            std::initializer_list<jvalue> args) const {
    const auto values = arguments(args);
    const jboolean answer = env->CallBooleanMethodA(object_.get(), method, values.data());
    // The value of a call that threw means nothing, so it is used only after this check. The
    // caller can thus tell a Java false from a failed call.
    if (JNIHelper::clearException(env)) {
        return std::nullopt;
    }
    return answer == JNI_TRUE;
}

std::optional<jint> JavaBridge::callInt(JNIEnv* env, jmethodID method,
                                        std::initializer_list<jvalue> args) const {
    const auto values = arguments(args);
    const jint answer = env->CallIntMethodA(object_.get(), method, values.data());
    if (JNIHelper::clearException(env)) {
        return std::nullopt;
    }
    return answer;
}

std::optional<jfloat> JavaBridge::callFloat(JNIEnv* env, jmethodID method,
                                            std::initializer_list<jvalue> args) const {
    const auto values = arguments(args);
    const jfloat answer = env->CallFloatMethodA(object_.get(), method, values.data());
    if (JNIHelper::clearException(env)) {
        return std::nullopt;
    }
    return answer;
}

std::optional<JavaLocalRef> JavaBridge::callObject(JNIEnv* env, jmethodID method,
                                                   std::initializer_list<jvalue> args) const {
    const auto values = arguments(args);
    jobject answer = env->CallObjectMethodA(object_.get(), method, values.data());
    if (JNIHelper::clearException(env)) {
        return std::nullopt;
    }
    // A null answer still fills the optional, which keeps it apart from a throw.
    return JavaLocalRef(env, answer);
}

void JavaBridge::log(std::string_view line) {
    Log::write(LogPriority::Error, "from jni", line);
}
