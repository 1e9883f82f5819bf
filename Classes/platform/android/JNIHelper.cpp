/*
 * Wraps raw JNI calls so that bridges get plain results: a failed lookup or conversion comes back
 * as null or an empty value. captureJavaVM stores the one VM pointer from which getJNIEnv later
 * finds or creates an environment for the calling thread, so it has to run before getJNIEnv can
 * give anything but null. The lookup and conversion helpers take the caller's environment instead
 * and rely on clearException to turn a Java exception into a result.
 */
#include "Classes/platform/android/JNIHelper.h"

#include "Classes/platform/android/JavaLocalRef.h"
#include "engine/base/Log.h"

using engine::Log;
using engine::LogPriority;

JavaVM* JNIHelper::stJavaVM = nullptr;

namespace {

constexpr std::string_view kTag = "from jni";

// Detaches a thread that getJNIEnv attached, when the thread ends.
class ThreadAttachment {
public:
    // A thread that Java started keeps vm null and is left alone, since only an attach made by
    // getJNIEnv sets it.
    ~ThreadAttachment() {
        if (vm) {
            vm->DetachCurrentThread();
        }
    }
    JavaVM* vm = nullptr;
};

// One per thread, so the destructor runs on the very thread that must be detached;
// DetachCurrentThread acts on its caller alone.
thread_local ThreadAttachment threadAttachment;

} // namespace

bool JNIHelper::captureJavaVM(JNIEnv* env) {
    JavaVM* vm = nullptr;
    if (!env || env->GetJavaVM(&vm) != JNI_OK || !vm) {
        Log::write(LogPriority::Error, kTag, "get JavaVM Failed!");
        return false;
    }
    stJavaVM = vm;
    return true;
}

JNIEnv* JNIHelper::getJNIEnv() {
    JavaVM* vm = stJavaVM;
    if (!vm) {
        return nullptr;
    }
    JNIEnv* env = nullptr;
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK) {
        return env;
    }
    // Attaching helps only a detached thread; another state, such as an unsupported JNI version,
    // ends here.
    if (state != JNI_EDETACHED) {
        return nullptr;
    }
    char threadName[] = "NativeThread";
    JavaVMAttachArgs args{JNI_VERSION_1_6, threadName, nullptr};
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        return nullptr;
    }
    // Recorded only after a successful attach. Later calls on this thread find it attached and
    // return through the JNI_OK branch.
    threadAttachment.vm = vm;
    return env;
}

jobject JNIHelper::makeGlobalRef(JNIEnv* env, jobject localRef) {
    if (!env || !localRef) {
        return nullptr;
    }
    jobject globalRef = env->NewGlobalRef(localRef);
    // The local reference is used up even when NewGlobalRef gives null, so the caller must not use
    // localRef afterwards.
    env->DeleteLocalRef(localRef);
    return globalRef;
}

void JNIHelper::deleteGlobalRef(jobject globalRef) {
    if (!globalRef) {
        return;
    }
    if (JNIEnv* env = getJNIEnv()) {
        env->DeleteGlobalRef(globalRef);
    }
}

bool JNIHelper::clearException(JNIEnv* env) {
    if (!env || !env->ExceptionCheck()) {
        return false;
    }
    // The throwable has to be fetched before the exception is cleared, and the exception cleared
    // before toString is looked up, because most JNI functions may not be called while one is
    // pending.
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    // Named in a debug line of its own tag, so the bridge's own lines stay as they are.
    std::string description = "(unknown)";
    if (thrown) {
        JavaLocalRef thrownRef(env, thrown);
        JavaLocalRef throwableClass(env, env->FindClass("java/lang/Throwable"));
        if (!env->ExceptionCheck() && throwableClass) {
            jmethodID toStringMethod =
                env->GetMethodID(throwableClass.as<jclass>(), "toString", "()Ljava/lang/String;");
            if (!env->ExceptionCheck() && toStringMethod) {
                JavaLocalRef text(env, env->CallObjectMethod(thrown, toStringMethod));
                if (!env->ExceptionCheck()) {
                    description = toString(env, text.as<jstring>());
                }
            }
        }
        // Describing the throwable can raise an exception of its own, for example when its
        // toString throws. That one is dropped here and the description stays "(unknown)".
        env->ExceptionClear();
    }
    Log::write(LogPriority::Debug, "jni exception", "cleared: " + description);
    return true;
}

jmethodID JNIHelper::findMethod(JNIEnv* env, jclass javaClass, const char* name, const char* signature) {
    if (!env || !javaClass) {
        return nullptr;
    }
    jmethodID method = env->GetMethodID(javaClass, name, signature);
    // An absent method makes GetMethodID raise NoSuchMethodError, which must not stay pending for
    // the caller's next JNI call.
    if (clearException(env)) {
        return nullptr;
    }
    return method;
}

jmethodID JNIHelper::findStaticMethod(JNIEnv* env, jclass javaClass, const char* name,
                                      const char* signature) {
    if (!env || !javaClass) {
        return nullptr;
    }
    jmethodID method = env->GetStaticMethodID(javaClass, name, signature);
    if (clearException(env)) {
        return nullptr;
    }
    return method;
}

jclass JNIHelper::findClass(JNIEnv* env, const char* className) {
    if (!env || !className || !*className) {
        return nullptr;
    }
    // On a thread attached from native code FindClass searches with the system class loader, so
    // java/... classes are found there but the app's own classes may not be.
    jclass javaClass = env->FindClass(className);
    if (clearException(env)) {
        return nullptr;
    }
    return javaClass;
}

std::string JNIHelper::toString(JNIEnv* env, jstring text) {
    if (!env || !text) {
        return {};
    }
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        clearException(env);
        return {};
    }
    // The copy must be made before the release, after which chars is no longer valid.
    std::string result(chars);
    env->ReleaseStringUTFChars(text, chars);
    return result;
}

jstring JNIHelper::newString(JNIEnv* env, std::string_view text) {
    if (!env) {
        return nullptr;
    }
    // NewStringUTF needs a terminating null, which a string_view does not promise, hence the
    // std::string. Text after an embedded null is not carried over.
    jstring result = env->NewStringUTF(std::string(text).c_str());
    if (clearException(env)) {
        return nullptr;
    }
    return result;
}

std::vector<std::string> JNIHelper::toStrings(JNIEnv* env, jobjectArray array) {
    std::vector<std::string> result;
    if (!env || !array) {
        return result;
    }
    const jsize length = env->GetArrayLength(array);
    result.reserve(static_cast<size_t>(length));
    for (jsize i = 0; i < length; ++i) {
        // Held for one round only, so that a long array does not fill the table of local
        // references.
        JavaLocalRef element(env, env->GetObjectArrayElement(array, i));
        if (clearException(env)) {
            // The elements read so far are still returned, so the result can be shorter than the
            // array.
            break;
        }
        result.push_back(toString(env, element.as<jstring>()));
    }
    return result;
}

jobjectArray JNIHelper::newStringArray(JNIEnv* env, const std::vector<std::string>& values) {
    if (!env) {
        return nullptr;
    }
    JavaLocalRef stringClass(env, findClass(env, "java/lang/String"));
    if (!stringClass) {
        return nullptr;
    }
    jobjectArray array =
        env->NewObjectArray(static_cast<jsize>(values.size()), stringClass.as<jclass>(), nullptr);
    if (clearException(env) || !array) {
        return nullptr;
    }
    // A value that newString could not convert is stored as null, so the later values keep their
    // index.
    for (size_t i = 0; i < values.size(); ++i) {
        JavaLocalRef element(env, newString(env, values[i]));
        env->SetObjectArrayElement(array, static_cast<jsize>(i), element.get());
        if (clearException(env)) {
            // The array is a raw local reference, kept so for returning to the caller, and
            // therefore has to be freed by hand on this path.
            env->DeleteLocalRef(array);
            return nullptr;
        }
    }
    return array;
}

JavaLocalRef JNIHelper::newHashMap(JNIEnv* env, const std::map<std::string, std::string>& values) {
    if (!env) {
        return {};
    }
    JavaLocalRef mapClass(env, findClass(env, "java/util/HashMap"));
    jmethodID constructor = findMethod(env, mapClass.as<jclass>(), "<init>", "()V");
    // With no map class both lookups answer null, so the check below covers a missing class as
    // well as a missing method.
    jmethodID put = findMethod(env, mapClass.as<jclass>(), "put",
                               "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
    if (!constructor || !put) {
        return {};
    }
    JavaLocalRef map(env, env->NewObject(mapClass.as<jclass>(), constructor));
    if (clearException(env) || !map) {
        return {};
    }
    for (const auto& [key, value] : values) {
        JavaLocalRef javaKey(env, newString(env, key));
        JavaLocalRef javaValue(env, newString(env, value));
        // HashMap.put returns the value it replaced, or null; wrapping it keeps even an unwanted
        // answer from piling up as a local reference.
        JavaLocalRef previous(env, env->CallObjectMethod(map.get(), put, javaKey.get(), javaValue.get()));
        if (clearException(env)) {
            return {};
        }
    }
    return map;
}

// A jvalue is a union, so the member written has to match the parameter's type in the method
// signature: i here for "I", j for "J", z for "Z" and l for objects.
jvalue JNIHelper::intArg(jint value) {
    jvalue argument;
    argument.i = value;
    return argument;
}

jvalue JNIHelper::longArg(jlong value) {
    jvalue argument;
    argument.j = value;
    return argument;
}

jvalue JNIHelper::boolArg(bool value) {
    jvalue argument;
    argument.z = value ? JNI_TRUE : JNI_FALSE;
    return argument;
}

jvalue JNIHelper::objectArg(jobject value) {
    jvalue argument;
    argument.l = value;
    return argument;
}
