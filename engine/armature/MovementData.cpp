/*
 * Makes empty movement data and finds a bone's key frames by exact name; the lookup never adds an
 * entry.
 */
#include "engine/armature/MovementData.h"

#include "engine/base/Create.h"

namespace engine {

MovementData* MovementData::create() {
    return engine::createPlain<MovementData>();
}

MovementBoneData* MovementData::getMovementBoneData(const std::string& boneName) const {
    auto found = bones.find(boneName);
    return found == bones.end() ? nullptr : found->second.get();
}

} // namespace engine
