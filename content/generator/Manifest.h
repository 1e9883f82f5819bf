#pragma once

#include "content/generator/PictureEntry.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace content {

// Every file of the content pack, as the manifest files declare it (docs/content-pack.md).
// Paths are relative to the asset root; `origin` names the manifest file and entry for messages.
struct Manifest {
    struct Layout {
        std::string path;
        nlohmann::json layout;
        std::string origin;
        // Widget names the game looks up in it; each must be found once the layout is loaded.
        std::vector<std::string> widgets;
    };
    struct ArmatureExport {
        std::string path;
        // The export as written, with the generator's own picture keys taken out.
        nlohmann::json exportData;
        std::string origin;
    };
    struct ParticleFile {
        std::string path;
        nlohmann::json emitter;
        std::string origin;
    };
    struct Table {
        std::string path;
        std::vector<std::vector<std::string>> rows;
        std::string origin;
        // A care scene's tool table, checked against the tool loader's format.
        bool toolTable = false;
    };
    struct TextFile {
        std::string path;
        std::string text;
        std::string origin;
    };

    // Declared pictures and those that armature displays and particles declare inline.
    std::vector<PictureEntry> pictures;
    std::vector<Layout> layouts;
    std::vector<ArmatureExport> armatures;
    std::vector<ParticleFile> particles;
    std::vector<Table> tables;
    std::vector<TextFile> texts;
};

} // namespace content
