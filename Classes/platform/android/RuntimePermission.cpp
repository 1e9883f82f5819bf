/*
 * Passes the request code and mask unchanged to the JNI bridge, returning no outcome.
 */
#include "Classes/platform/android/RuntimePermission.h"

#include "Classes/platform/android/RuntimePermissionJNI.h"

void RuntimePermission::requestRuntimePermissions(int requestCode, long long permissionMask) {
    RuntimePermissionJNI::getInstance()->requestRuntimePermissions(requestCode, permissionMask);
}
