// Prints a monkey script for the player: monkey-script [--seed N] [--events N]
#include "player/MonkeyScript.h"

#include <cstdio>
#include <cstdlib>
#include <string>

// Without options it prints 200 events from seed 1. The script goes to standard output and the
// usage text to standard error, so redirecting the output to a file catches only a script.
int main(int argc, char** argv) {
    unsigned long seed = 1;
    long events = 200;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        char* end = nullptr;
        if (arg == "--seed" && hasValue) {
            seed = std::strtoul(argv[++i], &end, 10);
        } else if (arg == "--events" && hasValue) {
            events = std::strtol(argv[++i], &end, 10);
        }
        // Checked after each option. end is still null for an unknown option or one without its
        // value, and after 12x it points at the x, so both print the usage. The seed's bound makes
        // the cast to 32 bits below exact where unsigned long is wider.
        if (end == nullptr || *end != '\0' || events < 0 || events > 100000 || seed > 0xFFFFFFFFul) {
            std::fputs("usage: monkey-script [--seed N] [--events N (0..100000)]\n", stderr);
            return 2;
        }
    }
    std::fputs(MonkeyScript::generate(static_cast<uint32_t>(seed), static_cast<int>(events)).c_str(), stdout);
    return 0;
}
