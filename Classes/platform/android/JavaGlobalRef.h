#pragma once

#include <jni.h>

// A JNI global reference released when its owner goes.
class JavaGlobalRef {
public:
    JavaGlobalRef() = default;
    ~JavaGlobalRef();

    JavaGlobalRef(const JavaGlobalRef&) = delete;
    JavaGlobalRef& operator=(const JavaGlobalRef&) = delete;
    JavaGlobalRef(JavaGlobalRef&& other) noexcept;
    JavaGlobalRef& operator=(JavaGlobalRef&& other) noexcept;

    // Makes a global reference of the local one (which is deleted); answers whether it worked.
    bool take(JNIEnv* env, jobject localRef);
    void reset();

    jobject get() const { return ref_; }
    jclass getClass() const { return static_cast<jclass>(ref_); }
    explicit operator bool() const { return ref_ != nullptr; }

private:
    jobject ref_ = nullptr;
};
