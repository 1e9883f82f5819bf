#include "engine/armature/MovementData.h"

namespace engine {

MovementData* MovementData::create() {
    auto* data = new MovementData();
    data->autorelease();
    return data;
}

MovementBoneData* MovementData::getMovementBoneData(const std::string& boneName) const {
    auto found = bones.find(boneName);
    return found == bones.end() ? nullptr : found->second.get();
}

} // namespace engine
