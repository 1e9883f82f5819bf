// The player on a copy of the content pack with one file replaced by a hostile one, and without a
// JVM: each run finishes, and the log says what was refused.
#include "tests/support/CraftedPictures.h"

#include "ContentPackPaths.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Gives every case its own copy of the content pack, so the source assets stay untouched and one
// case's replaced file cannot affect the next.
class HostileContentRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() / ("hostile-run-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // One script serves all cases. Its only shot is the last step, so "001-end.png" exists
        // only if the run got that far. The temporary stream closes at the end of this statement,
        // which puts the text on disk before any player starts.
        std::ofstream(folder_ / "home.script") << "wait 2\ntap 320 480\nwait 1\nkey back\nwait 1\nshot end\n";
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Runs the player on the assets with `file` replaced by `bytes`; the exit status and the log.
    int run(const std::string& name, const std::string& file, const std::string& bytes, std::string& log) {
        const fs::path assets = folder_ / name / "assets";
        // `fs::copy` creates the "assets" folder but not its parent, so the parent is made first.
        fs::create_directories(folder_ / name);
        fs::copy(ContentPackPaths::kAssetRoot, assets, fs::copy_options::recursive);
        // An empty `file` leaves the pack as it is, for the case that only checks the run without
        // Java.
        if (!file.empty()) {
            // The path is relative to the asset root and its folder must already exist in the
            // pack, as opening the stream does not create folders. Binary mode keeps crafted bytes
            // unchanged.
            std::ofstream(assets / file, std::ios::binary | std::ios::trunc) << bytes;
        }
        const fs::path logPath = folder_ / name / "player.log";
        // The shell splits this line at spaces and the paths are not quoted, so case names, which
        // become folder names, must contain none.
        const std::string command = std::string(PLAYER_BINARY) + " --no-java --size 360x640 --assets " +
                                    assets.string() + " --out " + (folder_ / name / "out").string() +
                                    " --script " + (folder_ / "home.script").string() + " > " +
                                    logPath.string() + " 2>&1";
        // Zero only when the player exits normally with 0; a crash gives a non-zero status as
        // well.
        const int status = std::system(command.c_str());
        std::ifstream in(logPath);
        std::stringstream text;
        text << in.rdbuf();
        log = text.str();
        return status;
    }

    fs::path folder_;
};

// Builds the string from the whole range, so zero bytes inside a crafted picture do not cut it
// short.
std::string bytesOf(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

TEST_F(HostileContentRunTest, EachHostileFileOnTheHomeScreenIsRefusedAndTheRunFinishes) {
    // `name` is both the trace label and the run's folder, so it must be unique. `logged` is a
    // fragment the player's log must contain.
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
        const char* logged;
    };
    // Each case is small on disk but asks for far more than it holds. In "fan-out" both bones show
    // the armature they belong to, so every level doubles the count: ten levels would make 2^10 =
    // 1024. 1e400 is above the largest double, about 1.8e308. The 60000 x 60000 JPEG would need
    // 3.6 billion pixels. The two layout cases replace the same file, which works because each
    // runs on its own copy.
    const Case cases[] = {
        {"fan-out", "studio/animation/map/make/make_model.ExportJson",
         R"({"armatures": [{"name": "make_model", "bones": [
             {"name": "a", "displays": [{"type": "armature", "armature": "make_model"}]},
             {"name": "b", "displays": [{"type": "armature", "armature": "make_model"}]}]}]})",
         "nested armatures in one armature"},
        {"beyond-double", "studio/animation/map/table/table_model.ExportJson",
         R"({"frameRate": 1e400, "armatures": []})", "not valid JSON"},
        {"huge-jpeg", "bg/home.jpg", bytesOf(engine::test::jpegAsking(60000, 60000)),
         "home.jpg': 60000 x 60000 is beyond the limit"},
        {"huge-png", "ui/btn_PrivacyPolicy.png", bytesOf(engine::test::pngAsking(100000, 100000)),
         "btn_PrivacyPolicy.png': 100000 x 100000 is beyond the limit"},
        {"layout-beyond-double", "studio/ui/popup.json",
         R"({"version": 1, "root": {"kind": "Layout", "z": 1e400}})", "popup.json: not valid JSON"},
        {"layout-text-box", "studio/ui/popup.json",
         R"({"version": 1, "root": {"kind": "Layout", "children": [
             {"kind": "Text", "name": "text", "text": "Are you sure?", "size": [40000, 40000]}]}})",
         "refusing text box 40000 x 40000"},
        {"no-java", "", "", "no Java side (--no-java)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string log;
        EXPECT_EQ(run(c.name, c.file, c.bytes, log), 0) << log;
        // A zero exit status alone would also fit a player that never opened the file; the message
        // shows that the content was reached and turned down.
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_TRUE(fs::is_regular_file(folder_ / c.name / "out" / "001-end.png"));
    }
}

} // namespace
