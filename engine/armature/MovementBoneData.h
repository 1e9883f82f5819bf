#pragma once

#include "engine/armature/FrameData.h"
#include "engine/base/Ref.h"

#include <string>
#include <vector>

namespace engine {

// The key frames of one bone in one movement, in ascending frame order.
class MovementBoneData : public Ref {
public:
    static MovementBoneData* create();

    std::string boneName;
    std::vector<FrameData> frames;
};

} // namespace engine
