/*
 * Stands in for the Java VM by placing copied JNI function tables, with some entries replaced,
 * behind JNIHelper::stJavaVM. Code that asks this VM for an environment gets env_, whose class and
 * method lookups hand out pointers to stored names as handles; a static int call turns its method
 * handle back into a logged string. The static functions find the object through current_, which
 * is why two instances cannot live at once.
 */
#include "ActivityStandIn.h"

#include "Classes/platform/android/JNIHelper.h"

#include <gtest/gtest.h>

ActivityStandIn* ActivityStandIn::current_ = nullptr;

ActivityStandIn::ActivityStandIn(JNIEnv* fakeEnv) {
    EXPECT_EQ(current_, nullptr) << "one activity stand-in at a time";
    current_ = this;
    functions_ = *fakeEnv->functions;
    functions_.FindClass = &findClass;
    functions_.GetStaticMethodID = &getStaticMethodID;
    functions_.CallStaticIntMethodV = &callStaticIntMethodV;
    env_.functions = &functions_;

    previousVM_ = JNIHelper::stJavaVM;
    if (previousVM_) {
        invoke_ = *previousVM_->functions;
    }
    invoke_.GetEnv = &getEnv;
    invoke_.AttachCurrentThread = &attachCurrentThread;
    vm_.functions = &invoke_;
    JNIHelper::stJavaVM = &vm_;
}

ActivityStandIn::~ActivityStandIn() {
    JNIHelper::stJavaVM = previousVM_;
    current_ = nullptr;
}

jclass ActivityStandIn::findClass(JNIEnv*, const char* name) {
    // A deque leaves its elements in place when it grows at the end, so handles given out earlier
    // stay valid.
    current_->classNames_.emplace_back(name);
    return reinterpret_cast<jclass>(&current_->classNames_.back());
}

jmethodID ActivityStandIn::getStaticMethodID(JNIEnv*, jclass javaClass, const char* name,
                                             const char* signature) {
    const auto* className = reinterpret_cast<const std::string*>(javaClass);
    current_->methods_.push_back({*className, name, signature});
    return reinterpret_cast<jmethodID>(&current_->methods_.back());
}

jint ActivityStandIn::callStaticIntMethodV(JNIEnv*, jclass, jmethodID method, va_list) {
    const auto* called = reinterpret_cast<const Method*>(method);
    current_->calls_.push_back(called->className + "." + called->name + " " + called->signature);
    return 0;
}

jint ActivityStandIn::getEnv(JavaVM*, void** env, jint) {
    *env = &current_->env_;
    return JNI_OK;
}

jint ActivityStandIn::attachCurrentThread(JavaVM*, void** env, void*) {
    *env = &current_->env_;
    return JNI_OK;
}
