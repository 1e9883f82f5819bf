#pragma once

#include "Classes/platform/android/JavaLocalRef.h"

#include <jni.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

// The process's Java virtual machine and the small JNI chores every bridge shares. Every helper
// leaves no Java exception pending: one that a call raised is cleared at once and reported through
// the result.
class JNIHelper {
public:
    // Set by every native init entry (the Java side may initialise its bridges in any order).
    static JavaVM* stJavaVM;

    // Captures the VM of the environment; logs "get JavaVM Failed!" and answers false when it fails.
    static bool captureJavaVM(JNIEnv* env);
    // The calling thread's environment, attaching it (JNI 1.6, thread name "NativeThread") when it
    // is not attached yet; null without a VM or when attaching fails. Threads attached here are
    // detached again when they end.
    static JNIEnv* getJNIEnv();

    // Turns a local reference into a global one and deletes the local one; null gives null.
    static jobject makeGlobalRef(JNIEnv* env, jobject localRef);
    // Null is ignored; so is a reference when there is no VM any more.
    static void deleteGlobalRef(jobject globalRef);

    // Clears a pending Java exception; answers whether there was one.
    static bool clearException(JNIEnv* env);
    // Method lookups; null (and no exception pending) when the method or the class is missing.
    static jmethodID findMethod(JNIEnv* env, jclass javaClass, const char* name, const char* signature);
    static jmethodID findStaticMethod(JNIEnv* env, jclass javaClass, const char* name, const char* signature);
    // A local reference to the class, or null (and no exception pending).
    static jclass findClass(JNIEnv* env, const char* className);

    // Java strings from and to UTF-8. A null Java string reads as "".
    static std::string toString(JNIEnv* env, jstring text);
    static jstring newString(JNIEnv* env, std::string_view text);
    // A Java String[]; null elements read as "".
    static std::vector<std::string> toStrings(JNIEnv* env, jobjectArray array);
    static jobjectArray newStringArray(JNIEnv* env, const std::vector<std::string>& values);
    // A java.util.HashMap of the pairs; null (and no exception pending) when a step fails.
    static JavaLocalRef newHashMap(JNIEnv* env, const std::map<std::string, std::string>& values);

    // Call arguments for the Call...MethodA functions.
    static jvalue intArg(jint value);
    static jvalue longArg(jlong value);
    static jvalue boolArg(bool value);
    static jvalue objectArg(jobject value);
};
