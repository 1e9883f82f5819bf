/*
 * Makes a key-frame track with no frames, through the shared factory.
 */
#include "engine/armature/MovementBoneData.h"

#include "engine/base/Create.h"

namespace engine {

MovementBoneData* MovementBoneData::create() {
    return engine::createPlain<MovementBoneData>();
}

} // namespace engine
