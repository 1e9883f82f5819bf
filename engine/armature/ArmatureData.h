#pragma once

#include "engine/armature/BoneData.h"
#include "engine/armature/MovementData.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

// Everything an armature is built from: its bones (every parent before its children) and its
// movements. Armatures hold this by reference, so it outlives the cache entry it came from.
class ArmatureData : public Ref {
public:
    static ArmatureData* create();

    // Null when missing.
    BoneData* getBoneData(const std::string& boneName) const;
    MovementData* getMovementData(const std::string& movementName) const;

    std::string name;
    // Movement frames per second.
    float frameRate = 60.0f;
    std::vector<RefPtr<BoneData>> bones;
    std::map<std::string, RefPtr<MovementData>> movements;
    // Movement names in file order.
    std::vector<std::string> movementNames;
};

} // namespace engine
