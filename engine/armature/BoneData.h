#pragma once

#include "engine/armature/DisplayData.h"
#include "engine/base/Color.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A bone as the export file gives it: its parent, its rest pose (in the parent bone's space, or
// the armature's for a root bone) and its display list. Shared, read-only after loading.
class BoneData : public Ref {
public:
    static BoneData* create();

    std::string name;
    // Empty for a root bone.
    std::string parentName;
    float x = 0.0f;
    float y = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // Radians, clockwise; equal skews are a plain rotation.
    float skewX = 0.0f;
    float skewY = 0.0f;
    int zOrder = 0;
    uint8_t opacity = 255;
    Color3B color = Color3B::WHITE;
    // The display shown in the rest pose; -1 shows none.
    int displayIndex = -1;
    std::vector<DisplayData> displays;
};

} // namespace engine
