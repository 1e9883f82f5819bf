#pragma once

#include "engine/armature/FrameEventData.h"
#include "engine/armature/MovementBoneData.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

// One movement of an armature: its length in frames, its speed, whether it loops, the key frames
// of the bones it moves and its frame events (in ascending frame order).
class MovementData : public Ref {
public:
    static MovementData* create();

    // Null when the movement does not move that bone.
    MovementBoneData* getMovementBoneData(const std::string& boneName) const;

    std::string name;
    int duration = 0;
    // Playback speed factor: 2 plays twice as fast.
    float scale = 1.0f;
    bool loop = false;
    std::map<std::string, RefPtr<MovementBoneData>> bones;
    std::vector<FrameEventData> events;
};

} // namespace engine
