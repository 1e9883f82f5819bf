#pragma once

#include "engine/2d/Node.h"
#include "engine/armature/SkinData.h"
#include "engine/base/RefPtr.h"

#include <string>

namespace engine {

enum class DisplayKind {
    Skin,     // a picture
    Armature, // a nested armature
    Particle, // a particle system
    Custom,   // any other node added by the game
};

// One entry of a bone's display list: the node drawn when the entry is shown, and the placement
// data of the entry (from the export file, or inherited from the entry a node replaced).
struct BoneDisplay {
    DisplayKind kind = DisplayKind::Custom;
    RefPtr<Node> node;
    SkinData skin;
};

} // namespace engine
