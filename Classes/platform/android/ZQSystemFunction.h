#pragma once

#include "Classes/platform/android/TVKInternalLibManager.h"

// The system functions with requests through the request helper; the game never creates it.
class ZQSystemFunction : public TVKInternalLibManager {
public:
    ZQSystemFunction() = default;

    // A static request: empty target, method "setMultipleTouchEnabled", the flag as "1" or "0". The
    // empty target names no class, so the request fails (logged) and reaches no Java code.
    void setMultipleTouchEnabled(bool enabled);
};
