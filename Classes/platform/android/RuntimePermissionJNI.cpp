/*
 * Sends permission requests to Java and brings the answers back. A request arrives from the
 * manager through RuntimePermission and goes on to the attached Java object; the call itself says
 * nothing of the outcome. Java reports later through nativeNotifyGranted, whose queued task passes
 * the code and flag to the manager's resultCallback.
 */
#include "Classes/platform/android/RuntimePermissionJNI.h"

#include "Classes/platform/android/JNIHelper.h"
#include "Classes/platform/android/RuntimePermissionManager.h"
#include "Classes/platform/android/SourceFileName.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

using engine::Log;
using engine::LogPriority;

bool RuntimePermissionJNI::init(JNIEnv* env, jobject object) {
    methods_ = {};
    if (!attach(env, object, "get PWSystemFunction class Failed!",
                "Cache PWSystemFunction jobject Failed!")) {
        return false;
    }
    // (IJ)V means int, then long, returning void; the argument list in requestRuntimePermissions
    // has to keep that order and those widths.
    return lookupInOrder(env, {{&methods_.requestRuntimePermissions, "requestRuntimePermissions", "(IJ)V",
                                "get MethodRequestPermissons id Failed!"}});
}

void RuntimePermissionJNI::requestRuntimePermissions(int requestCode, long long permissionMask) {
    JNIEnv* env = callEnv(methods_.requestRuntimePermissions);
    if (env) {
        Log::print(LogPriority::Error, "from jni", "%s %s", SourceFileName::of().data(),
                   "requestRuntimePermissions");
        if (callVoid(env, methods_.requestRuntimePermissions,
                     {JNIHelper::intArg(requestCode), JNIHelper::longArg(permissionMask)})) {
            // Only success leaves here; a missing environment and a failed call both fall through
            // to the one failure line.
            return;
        }
    }
    Log::print(LogPriority::Error, "from jni", "RuntimePermissionJNI::%s() failed!",
               "requestRuntimePermissions");
}

extern "C" JNIEXPORT void JNICALL Java_com_common_android_permission_PermissionJNI_nativeInit(JNIEnv* env,
                                                                                              jobject thiz) {
    RuntimePermissionJNI::getInstance()->init(env, thiz);
}

// The answer may come on any thread; the game sees it on its main thread at the next frame.
extern "C" JNIEXPORT void JNICALL Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted(
    JNIEnv*, jobject, jint requestCode, jboolean granted) {
    // Plain copies are captured by value because the task runs after this native call has
    // returned.
    const int code = requestCode;
    const bool isGranted = granted == JNI_TRUE;
    engine::MainThreadQueue::instance().post([code, isGranted] {
        Log::print(LogPriority::Error, "from jni", "%s",
                   "----->Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted");
        Log::print(LogPriority::Error, "from jni", "%s",
                   "----->Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted,C++11");
        // The slot is read when the task runs, not when it is posted, so a listener set in between
        // still gets the answer; with an empty slot the answer is dropped.
        auto& callback = RuntimePermissionManager::getInstance()->resultCallback;
        if (callback) {
            Log::print(LogPriority::Error, "from jni", "%s",
                       "----->Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted,notify to "
                       "callback");
            callback(code, isGranted);
        }
    });
}
