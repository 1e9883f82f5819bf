// Replays the inputs kept under tests/fuzz/inputs/<target>/ through the fuzz entries: the crafted
// hostile files and whatever a fuzzer once crashed on. A fault shows as a crash or, in the
// sanitizer build, a sanitizer report.
#include "fuzz/FuzzEntries.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

// Test names and failure messages show the target's name.
void PrintTo(const FuzzEntries::Target& target, std::ostream* out) {
    *out << target.name;
}

namespace {

namespace fs = std::filesystem;

class FuzzRegressionTest : public ::testing::TestWithParam<FuzzEntries::Target> {};

TEST_P(FuzzRegressionTest, EveryKeptInputIsReadWithoutAFault) {
    const char* source = std::getenv("GAME_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const fs::path folder = fs::path(source) / "tests" / "fuzz" / "inputs" / GetParam().name;
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    int replayed = 0;
    for (const auto& item : fs::directory_iterator(folder)) {
        SCOPED_TRACE(item.path().string());
        std::ifstream in(item.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        EXPECT_EQ(GetParam().entry(bytes.data(), bytes.size()), 0);
        ++replayed;
    }
    EXPECT_GT(replayed, 0) << "no inputs kept for " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressionTest, ::testing::ValuesIn(FuzzEntries::targets()),
                         [](const ::testing::TestParamInfo<FuzzEntries::Target>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
