#pragma once

#include "engine/armature/SkinData.h"

namespace engine {

// Implemented by custom display nodes that want to know where the display they replace sat: when
// such a node replaces an entry of a bone's display list, it receives that entry's placement data
// and may take over any of it (its own position, scale and rotation are what the bone draws).
class SkinDataReceiver {
public:
    virtual ~SkinDataReceiver() = default;
    virtual void setSkinData(const SkinData& data) = 0;
};

} // namespace engine
