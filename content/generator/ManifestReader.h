#pragma once

#include "content/generator/Manifest.h"

#include <filesystem>
#include <string>
#include <vector>

namespace content {

// Reads manifest files (docs/content-pack.md) into one Manifest. Each file's entry lists are
// appended to what was read before, so splitting or joining files changes nothing. Faults are
// collected, one line each naming the file and entry, and reading goes on with the next entry.
class ManifestReader {
public:
    // Every *.json directly in the folder, in name order.
    bool readFolder(const std::filesystem::path& folder);
    bool readFile(const std::filesystem::path& file);
    // `source` names the text in messages.
    bool readText(const std::string& text, const std::string& source);

    const Manifest& manifest() const { return manifest_; }
    const std::vector<std::string>& errors() const { return errors_; }

private:
    void readPictures(const nlohmann::json& list, const std::string& source);
    // A numbered set with two numbers: "count": [pages, items], "{p}" and "{n}" in the path.
    void readPictureGrid(const nlohmann::json& entry, const std::string& path, const std::string& origin);
    void readLayouts(const nlohmann::json& list, const std::string& source);
    void readArmatures(const nlohmann::json& list, const std::string& source);
    void readParticles(const nlohmann::json& list, const std::string& source);
    void readTables(const nlohmann::json& list, const std::string& source);
    void readTexts(const nlohmann::json& list, const std::string& source);

    Manifest manifest_;
    std::vector<std::string> errors_;
};

} // namespace content
