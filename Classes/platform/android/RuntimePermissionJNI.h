#pragma once

#include "engine/base/Singleton.h"

#include "Classes/platform/android/JavaBridge.h"

// Bridge to the Java permission class (com.common.android.permission.PermissionJNI). Without its
// Java object a request is logged and nothing more happens (no answer ever comes).
class RuntimePermissionJNI : public JavaBridge, public engine::Singleton<RuntimePermissionJNI> {
    friend class engine::Singleton<RuntimePermissionJNI>;

public:
    bool init(JNIEnv* env, jobject object);

    // The code goes as a 32-bit int and the mask as a 64-bit long.
    void requestRuntimePermissions(int requestCode, long long permissionMask);

private:
    RuntimePermissionJNI() = default;

    struct Methods {
        jmethodID requestRuntimePermissions = nullptr;
    };
    Methods methods_;
};
