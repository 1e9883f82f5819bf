#pragma once

#include "engine/base/Singleton.h"

#include "Classes/platform/android/CallbackSlot.h"

// What the game asks for runtime permissions through. The answer comes later, on the main thread,
// through resultCallback (request code, granted). A scene that may go before the answer comes
// keeps the connection of resultCallback.connect(...) as a member, so the answer never reaches a
// destroyed scene.
class RuntimePermissionManager : public engine::Singleton<RuntimePermissionManager> {
    friend class engine::Singleton<RuntimePermissionManager>;

public:
    void requestRuntimePermissions(int requestCode, long long permissionMask);

    CallbackSlot<int, bool> resultCallback;

private:
    RuntimePermissionManager() = default;
};
