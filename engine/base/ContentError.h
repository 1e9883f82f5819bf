#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A fault in a content file, carried up to the reader's entry point: "<where>: <what>". Readers
// catch it there, log it and give the same result as for a missing file.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    [[noreturn]] static void raise(const std::string& where, const std::string& what) {
        throw ContentError(where + ": " + what);
    }
};

} // namespace engine
