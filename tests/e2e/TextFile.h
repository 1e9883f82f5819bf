#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The whole text of a file the player wrote; empty when there is none.
inline std::string readTextFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
