#include "Classes/platform/android/RuntimePermissionManager.h"

#include "Classes/platform/android/RuntimePermission.h"

RuntimePermissionManager* RuntimePermissionManager::getInstance() {
    static RuntimePermissionManager* const instance = new RuntimePermissionManager();
    return instance;
}

void RuntimePermissionManager::requestRuntimePermissions(int requestCode, long long permissionMask) {
    RuntimePermission::requestRuntimePermissions(requestCode, permissionMask);
}
