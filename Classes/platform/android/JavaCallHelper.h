#pragma once

#include "engine/base/Singleton.h"

#include "Classes/platform/android/JavaGlobalRef.h"

#include <jni.h>

#include <string>
#include <vector>

// Request and answer with the Java side's request helper class (com.common.jni.AndroidAgent):
// a request names a target and a method and carries strings; the answer is a list of strings.
class JavaCallHelper : public engine::Singleton<JavaCallHelper> {
    friend class engine::Singleton<JavaCallHelper>;

public:
    struct _JniParams {
        std::string target;
        std::string method;
        std::vector<std::string> parameters;

        // Appends "1" or "0".
        void insertParameter(bool value);
    };
    struct _JniReturn {
        std::vector<std::string> values;
    };

    // Set by the helper's native init, cleared by its native destroy.
    static JavaVM* stJavaVM;

    // Releases the references and deletes the instance (the helper's native destroy).
    static void destroy();

    // The helper's native init with its object.
    bool init(JNIEnv* env, jobject object);
    bool hasJavaObject() const { return static_cast<bool>(object_); }

    // accpetData(target, method, parameters) on the helper object.
    _JniReturn invoke(const _JniParams& params);
    // The static method params.method of the class params.target, taking and answering a String[];
    // an empty target names no class, so the method is not found.
    _JniReturn invokeStatic(const _JniParams& params);

    // An answer the Java side sends on its own.
    void callBack(int code, const std::vector<std::string>& values);

    static constexpr const char* kNoAnswer = "AndroidAgent:this method don't have any return param!";
    static constexpr const char* kNoJavaObject = "JavaCallHelper:request failed, no Java object!";
    static constexpr const char* kStaticSignature = "([Ljava/lang/String;)[Ljava/lang/String;";

private:
    JavaCallHelper() = default;
    ~JavaCallHelper() = default;

    // The strings of a String[] answer, or the no-answer entry for null.
    static _JniReturn readAnswer(JNIEnv* env, jobjectArray answer);

    JavaGlobalRef class_;
    JavaGlobalRef object_;
    jmethodID accpetData_ = nullptr;
};
