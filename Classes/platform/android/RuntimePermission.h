#pragma once

// The step between the permission manager and the permission bridge.
class RuntimePermission {
public:
    static void requestRuntimePermissions(int requestCode, long long permissionMask);
};
