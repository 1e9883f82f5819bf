#include "engine/armature/BoneData.h"

namespace engine {

BoneData* BoneData::create() {
    auto* data = new BoneData();
    data->autorelease();
    return data;
}

} // namespace engine
