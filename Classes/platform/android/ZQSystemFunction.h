#pragma once

#include "Classes/platform/android/TVKInternalLibManager.h"

// The system functions with requests through the request helper; the game never creates it.
class ZQSystemFunction : public TVKInternalLibManager {
public:
    ZQSystemFunction() = default;

    // A static request: empty target, method "setMultipleTouchEnabled", the flag as "1" or "0".
    void setMultipleTouchEnabled(bool enabled);
};
