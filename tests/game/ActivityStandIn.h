#pragma once

#include <jni.h>

#include <deque>
#include <string>
#include <vector>

// The app activity's static methods for the game tests: an environment that answers like the
// fake Java side it is made from, and in addition finds classes and records static int calls
// ("Class.method signature"). It is the process's VM while it lives.
class ActivityStandIn {
public:
    explicit ActivityStandIn(JNIEnv* fakeEnv);
    ~ActivityStandIn();
    ActivityStandIn(const ActivityStandIn&) = delete;
    ActivityStandIn& operator=(const ActivityStandIn&) = delete;

    const std::vector<std::string>& staticCalls() const { return calls_; }

private:
    struct Method {
        std::string className;
        std::string name;
        std::string signature;
    };

    static jclass findClass(JNIEnv*, const char* name);
    static jmethodID getStaticMethodID(JNIEnv*, jclass javaClass, const char* name, const char* signature);
    static jint callStaticIntMethodV(JNIEnv*, jclass, jmethodID method, va_list);
    static jint getEnv(JavaVM*, void** env, jint);
    static jint attachCurrentThread(JavaVM*, void** env, void*);

    static ActivityStandIn* current_;

    JNINativeInterface_ functions_{};
    JNIInvokeInterface_ invoke_{};
    JNIEnv env_{};
    JavaVM vm_{};
    JavaVM* previousVM_ = nullptr;
    std::deque<std::string> classNames_;
    std::deque<Method> methods_;
    std::vector<std::string> calls_;
};
