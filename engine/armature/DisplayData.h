#pragma once

#include "engine/armature/SkinData.h"

#include <string>

namespace engine {

enum class DisplayType {
    Image,    // a picture, by path
    Armature, // a nested armature, by name
    Particle, // a particle system, by .plist path
};

// One entry of a bone's display list as the export file gives it.
struct DisplayData {
    DisplayType type = DisplayType::Image;
    // The picture path, the nested armature's name or the particle file's path.
    std::string name;
    SkinData skin;
};

} // namespace engine
