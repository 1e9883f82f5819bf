#pragma once

#include "Classes/platform/android/JavaGlobalRef.h"
#include "Classes/platform/android/JavaLocalRef.h"

#include <jni.h>

#include <initializer_list>
#include <optional>
#include <string_view>

// What every bridge to a Java class shares: the Java object that the class's native init entry
// handed over and its class, both held as global references, and calls that never leave a Java
// exception pending. A call that throws is cleared at once and answers nothing, so the bridge treats
// it as a missing method and gives its default.
class JavaBridge {
public:
    JavaBridge(const JavaBridge&) = delete;
    JavaBridge& operator=(const JavaBridge&) = delete;

    bool hasJavaObject() const { return static_cast<bool>(object_); }
    // Lets go of the Java object; the bridge answers its defaults until the next native init.
    void detach();

protected:
    JavaBridge() = default;
    virtual ~JavaBridge() = default;

    // A Java method to look up by name and JNI signature, where its id goes, and the line logged
    // when it is missing.
    struct JavaMethodSignature {
        jmethodID* id;
        const char* name;
        const char* signature;
        std::string_view missingLine;
    };

    // The first steps of a native init: captures the VM and takes the object's class and the
    // object as global references; logs the matching line and answers false when a step fails.
    bool attach(JNIEnv* env, jobject object, std::string_view noClassLine, std::string_view noObjectLine);
    // Looks the methods up in order on the attached class; stops at the first missing one, logging
    // its line. Answers whether all were found.
    bool lookupInOrder(JNIEnv* env, std::initializer_list<JavaMethodSignature> methods) const;

    // The environment for a call of the method: null when there is no VM, no Java object or no such
    // method. Any exception left pending by someone else is cleared first.
    JNIEnv* callEnv(jmethodID method) const;

    // Checked calls on the Java object; nothing (std::nullopt / false) when the call threw.
    bool callVoid(JNIEnv* env, jmethodID method, std::initializer_list<jvalue> args = {}) const;
    std::optional<bool> callBoolean(JNIEnv* env, jmethodID method,
                                    std::initializer_list<jvalue> args = {}) const;
    std::optional<jint> callInt(JNIEnv* env, jmethodID method, std::initializer_list<jvalue> args = {}) const;
    std::optional<jfloat> callFloat(JNIEnv* env, jmethodID method,
                                    std::initializer_list<jvalue> args = {}) const;
    // The answer may hold a null reference when Java answered null.
    std::optional<JavaLocalRef> callObject(JNIEnv* env, jmethodID method,
                                           std::initializer_list<jvalue> args = {}) const;

    // A line at error priority with the tag "from jni", as every bridge line is.
    static void log(std::string_view line);

    jclass javaClass() const { return class_.getClass(); }
    jobject javaObject() const { return object_.get(); }

private:
    JavaGlobalRef class_;
    JavaGlobalRef object_;
};
