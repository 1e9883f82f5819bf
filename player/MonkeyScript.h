#pragma once

#include <cstdint>
#include <string>

// Writes a player script of random taps, drags and back keys with short waits between them, the
// same for the same seed: a monkey run looks for crashes and sanitizer reports, not for results.
class MonkeyScript {
public:
    static std::string generate(uint32_t seed, int events);
};
