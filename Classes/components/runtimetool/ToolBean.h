#pragma once

#include "engine/base/Ref.h"

#include <string>

namespace engine {
class Armature;
}

// A tool's configuration record from its row of the tool table; used by value only (each tool
// holds its own copy). The model is not retained.
class ToolBean : public engine::Ref {
public:
    ToolBean() = default;
    ToolBean(const ToolBean& other) : Ref() { *this = other; }
    ToolBean& operator=(const ToolBean& other) {
        model = other.model;
        boneName = other.boneName;
        brushPath = other.brushPath;
        targetPath = other.targetPath;
        particle = other.particle;
        soundLoop = other.soundLoop;
        soundClick = other.soundClick;
        return *this;
    }

    engine::Armature* model = nullptr;
    std::string boneName;
    std::string brushPath;
    std::string targetPath;
    std::string particle;
    std::string soundLoop;
    std::string soundClick;
};
