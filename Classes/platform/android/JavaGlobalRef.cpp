/*
 * Owns one JNI global reference at a time: taking or moving in a new one first releases the old
 * one.
 */
#include "Classes/platform/android/JavaGlobalRef.h"

#include "Classes/platform/android/JNIHelper.h"

#include <utility>

JavaGlobalRef::~JavaGlobalRef() {
    reset();
}

JavaGlobalRef::JavaGlobalRef(JavaGlobalRef&& other) noexcept : ref_(std::exchange(other.ref_, nullptr)) {}

JavaGlobalRef& JavaGlobalRef::operator=(JavaGlobalRef&& other) noexcept {
    if (this != &other) {
        reset();
        ref_ = std::exchange(other.ref_, nullptr);
    }
    return *this;
}

bool JavaGlobalRef::take(JNIEnv* env, jobject localRef) {
    reset();
    ref_ = JNIHelper::makeGlobalRef(env, localRef);
    return ref_ != nullptr;
}

void JavaGlobalRef::reset() {
    // The field is nulled in the same step, so a second reset has no old reference to delete
    // again.
    JNIHelper::deleteGlobalRef(std::exchange(ref_, nullptr));
}
