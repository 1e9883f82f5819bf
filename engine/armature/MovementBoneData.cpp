#include "engine/armature/MovementBoneData.h"

namespace engine {

MovementBoneData* MovementBoneData::create() {
    auto* data = new MovementBoneData();
    data->autorelease();
    return data;
}

} // namespace engine
