/*
 * Hands the request code and mask unchanged to RuntimePermission, the next step towards Java.
 */
#include "Classes/platform/android/RuntimePermissionManager.h"

#include "Classes/platform/android/RuntimePermission.h"

void RuntimePermissionManager::requestRuntimePermissions(int requestCode, long long permissionMask) {
    RuntimePermission::requestRuntimePermissions(requestCode, permissionMask);
}
