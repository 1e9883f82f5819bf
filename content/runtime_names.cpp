// Writes the logic and effect names the game library registers when it loads, one "effect NAME" or
// "logic NAME" a line in name order, for the content generator's tool-table checks. The file is
// rewritten only when the list changes, so the pack is not generated again for nothing.
//
//   runtime_names OUTPUT_FILE

#include "Classes/components/runtimetool/RuntimeFactory.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: runtime_names OUTPUT_FILE\n", stderr);
        return 2;
    }
    RuntimeFactory* factory = RuntimeFactory::getInstance();
    std::vector<std::string> names = factory->getNames();
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names) {
        text += std::string(factory->isEffectName(name) ? "effect " : "logic ") + name + "\n";
    }
    std::ostringstream old;
    if (std::ifstream existing{argv[1]}) {
        old << existing.rdbuf();
    }
    if (old.str() == text) {
        return 0;
    }
    std::ofstream out(argv[1], std::ios::trunc);
    out << text;
    return out ? 0 : 1;
}
