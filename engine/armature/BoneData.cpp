/*
 * Makes bone data that starts from its field defaults, through the shared factory.
 */
#include "engine/armature/BoneData.h"

#include "engine/base/Create.h"

namespace engine {

BoneData* BoneData::create() {
    return engine::createPlain<BoneData>();
}

} // namespace engine
