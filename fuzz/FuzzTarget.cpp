// One libFuzzer program per reader, all built from this file: the program's name ("fuzz_layout",
// "fuzz_png", ...) picks its entry from FuzzEntries::targets().
#include "fuzz/FuzzEntries.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

FuzzEntries::Entry chosen = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const std::string program = std::filesystem::path((*argv)[0]).filename().string();
    for (const FuzzEntries::Target& target : FuzzEntries::targets()) {
        if (program == std::string("fuzz_") + target.name) {
            chosen = target.entry;
        }
    }
    if (chosen == nullptr) {
        std::fprintf(stderr, "%s: no fuzz entry for this program name\n", program.c_str());
        std::exit(2);
    }
    (void)argc;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return chosen(data, size);
}
