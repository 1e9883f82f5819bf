#pragma once

#include <string>
#include <vector>

// The armature export files one scene registered: each `add` registers a file with the armature
// cache, and the owner's destruction removes exactly those files again, so a scene never leaves
// its files behind and never removes another scene's.
class ArmatureFiles {
public:
    ArmatureFiles() = default;
    ArmatureFiles(const ArmatureFiles&) = delete;
    ArmatureFiles& operator=(const ArmatureFiles&) = delete;
    ~ArmatureFiles();

    // Registers `path` once; false (and nothing recorded) when the file could not be read.
    bool add(const std::string& path);
    // Removes every recorded file now (also done on destruction).
    void removeAll();

    const std::vector<std::string>& files() const { return files_; }

private:
    std::vector<std::string> files_;
};
