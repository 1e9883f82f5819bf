#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One entry per reader of outside input, fed with arbitrary bytes: by the libFuzzer targets in
// fuzz/targets/ and by the regression tests that replay the inputs kept under tests/fuzz/.
// Each returns 0; a fault shows as a crash, a sanitizer report, a hang or a huge allocation.
class FuzzEntries {
public:
    using Entry = int (*)(const uint8_t* data, size_t size);

    static int layout(const uint8_t* data, size_t size);
    static int armature(const uint8_t* data, size_t size);
    static int particle(const uint8_t* data, size_t size);
    static int csv(const uint8_t* data, size_t size);
    static int keyValue(const uint8_t* data, size_t size);
    // PNG and JPEG go through the same decoder entry; the targets differ by their seeds.
    static int picture(const uint8_t* data, size_t size);
    static int playerScript(const uint8_t* data, size_t size);

    struct Target {
        const char* name;
        Entry entry;
    };
    // Every target by the name of its folder of inputs ("layout", "png", ...).
    static const std::vector<Target>& targets();

private:
    // A quiet engine (no log output, a headless view, an empty asset root) made once per process.
    static void prepare();
    // A scratch file in the process's own temp folder, holding the bytes; its name is returned.
    static std::string scratchFile(const char* name, const uint8_t* data, size_t size);
};
