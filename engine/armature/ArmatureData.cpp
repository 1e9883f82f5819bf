/*
 * Finds an armature's parts by name, bones by walking their list in order and movements through
 * the map's own lookup, and gives null for a name that is absent.
 */
#include "engine/armature/ArmatureData.h"

#include "engine/base/Create.h"

namespace engine {

ArmatureData* ArmatureData::create() {
    return engine::createPlain<ArmatureData>();
}

BoneData* ArmatureData::getBoneData(const std::string& boneName) const {
    for (const RefPtr<BoneData>& bone : bones) {
        if (bone->name == boneName) {
            return bone.get();
        }
    }
    return nullptr;
}

MovementData* ArmatureData::getMovementData(const std::string& movementName) const {
    auto found = movements.find(movementName);
    return found == movements.end() ? nullptr : found->second.get();
}

} // namespace engine
