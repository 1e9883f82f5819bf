#pragma once

#include <jni.h>

#include <utility>

// A JNI local reference deleted when it goes out of scope, so loops and long native calls do not
// fill the local reference table.
class JavaLocalRef {
public:
    JavaLocalRef() = default;
    JavaLocalRef(JNIEnv* env, jobject ref) : env_(env), ref_(ref) {}
    ~JavaLocalRef() { reset(); }

    JavaLocalRef(const JavaLocalRef&) = delete;
    JavaLocalRef& operator=(const JavaLocalRef&) = delete;
    JavaLocalRef(JavaLocalRef&& other) noexcept
        : env_(std::exchange(other.env_, nullptr)), ref_(std::exchange(other.ref_, nullptr)) {}
    JavaLocalRef& operator=(JavaLocalRef&& other) noexcept {
        if (this != &other) {
            reset();
            env_ = std::exchange(other.env_, nullptr);
            ref_ = std::exchange(other.ref_, nullptr);
        }
        return *this;
    }

    jobject get() const { return ref_; }
    template <class T> T as() const { return static_cast<T>(ref_); }
    explicit operator bool() const { return ref_ != nullptr; }

    void reset() {
        if (env_ && ref_) {
            env_->DeleteLocalRef(ref_);
        }
        ref_ = nullptr;
    }

private:
    JNIEnv* env_ = nullptr;
    jobject ref_ = nullptr;
};
