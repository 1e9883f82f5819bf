#include "engine/armature/ArmatureData.h"

namespace engine {

ArmatureData* ArmatureData::create() {
    auto* data = new ArmatureData();
    data->autorelease();
    return data;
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
