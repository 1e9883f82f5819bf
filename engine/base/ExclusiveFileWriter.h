#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Writes files the program creates, never through a link: the folder is opened without following
// a link at its last step, and the file is created exclusively (a name already taken, a dangling
// link included, is reported as taken and left alone).
class ExclusiveFileWriter {
public:
    enum class Outcome { Written, NameTaken, Failed };

    // `name` is a single file name inside `folder`. A failed write removes what it created.
    static Outcome write(const std::string& folder, const std::string& name,
                         const std::vector<uint8_t>& bytes);

    // Writes every byte to an open descriptor, going on after interruptions; false on a failure.
    static bool writeAll(int fd, const void* data, std::size_t size);

    // True for a name that stays inside its folder: not empty, not "." or "..", without '/' or NUL.
    static bool isPlainName(const std::string& name);
};

} // namespace engine
