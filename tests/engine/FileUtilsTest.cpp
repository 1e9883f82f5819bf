/*
 * Checks how asset names are resolved, listed and read by running lookups against real files on
 * disk. The fixture gives each of its tests two new temporary folders: one becomes the asset root,
 * the other stays outside it so that absolute paths can be tried. A test writes its files, sets
 * the search paths, then compares resolved paths or bytes, with a log capture alive around the
 * calls whose lines it counts. The last test uses the process-wide instance instead and has to
 * leave it reset.
 */
#include "engine/base/FileUtils.h"
#include "engine/base/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp overwrites the six trailing X characters in place, so the pattern has to be a
        // writable string that ends with them. The call also creates the folder, not just its
        // name.
        std::string pattern = (fs::temp_directory_path() / "engine-files-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // The error_code overload reports a failed removal without throwing; an exception leaving
        // a destructor would end the whole test run.
        std::error_code error;
        fs::remove_all(path_, error);
    }
    const std::string& path() const { return path_; }
    // Joins as plain text with exactly one slash, because the tests compare these strings with
    // resolved paths character by character.
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

    void write(const std::string& relative, const std::string& content) const {
        const fs::path file = fs::path(path_) / relative;
        fs::create_directories(file.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the content can be read by the next line of a test.
        std::ofstream(file, std::ios::binary) << content;
    }

private:
    std::string path_;
};

// A file that cannot be opened reads as an empty string, so a failed lookup shows up as a content
// mismatch.
std::string readBack(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { files.setAssetRoot(root.path()); }

    // Members are destroyed in reverse order, so files goes away before the two folders are
    // deleted.
    TempFolder root;
    TempFolder elsewhere;
    FileUtils files;
};

TEST_F(FileUtilsTest, ResolvesRootFirstThenSearchPathsInOrder) {
    // a.txt lies in the root and in content, so the root has to win; b.txt lies in extra and
    // content, so the earlier search path has to win.
    root.write("a.txt", "root a");
    root.write("content/a.txt", "content a");
    root.write("content/b.txt", "content b");
    root.write("extra/b.txt", "extra b");
    root.write("content/bath/water_run1.png", "water");
    root.write("sub/e.txt", "under root");
    elsewhere.write("d.txt", "absolute search path d");
    // The entries mix a trailing slash, no slash and an absolute folder. The expected paths hold a
    // single slash in each case, so the lookup has to add one only where it is absent.
    files.setSearchPaths({"extra/", "content", elsewhere.path()});

    struct Case {
        std::string name;
        std::string expectedPath; // "" when not found
    };
    const std::vector<Case> cases = {
        {"a.txt", root / "a.txt"},
        {"b.txt", root / "extra/b.txt"},
        {"bath/water_run1.png", root / "content/bath/water_run1.png"},
        {"d.txt", elsewhere / "d.txt"},
        {elsewhere / "d.txt", elsewhere / "d.txt"},
        // A leading "/" is absolute: never tried against the root or the search paths.
        {"/sub/e.txt", ""},
        {"missing.txt", ""},
        {"content", ""}, // a folder is not a file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew for each case, so that the line counts below start from zero.
        LogCapture capture;
        EXPECT_EQ(files.fullPathForFilename(c.name), c.expectedPath);
        // Runs under the same capture as the lookup above. A missing name must still end with
        // exactly one line, so the lookup reports the miss and this query adds nothing.
        EXPECT_EQ(files.isFileExist(c.name), !c.expectedPath.empty());
        if (c.expectedPath.empty()) {
            ASSERT_EQ(capture.lines().size(), 1u);
            EXPECT_NE(capture.lines()[0].message.find("\"" + c.name + "\""), std::string::npos);
            EXPECT_EQ(capture.lines()[0].priority, LogPriority::Error);
        } else {
            EXPECT_TRUE(capture.lines().empty());
        }
    }
}

TEST_F(FileUtilsTest, SearchPathsAddAtEitherEndAndKeepOneCopy) {
    // "a" and "a/" count as the same folder. The later entry replaces the earlier one and keeps
    // its own spelling, which leaves b/ before a/.
    files.setSearchPaths({"a", "b/", "a/"});
    EXPECT_EQ(files.getSearchPaths(), (std::vector<std::string>{"b/", "a/"}));
    files.addSearchPath("content/");
    files.addSearchPath("front", true);
    // Matches the existing "b/", so that entry is dropped and "b" goes to the end instead of
    // staying at its old place.
    files.addSearchPath("b");
    EXPECT_EQ(files.getSearchPaths(), (std::vector<std::string>{"front", "a/", "content/", "b"}));

    // The order is the one resolution follows.
    root.write("front/x.txt", "front");
    // b is now last in the list, so front/x.txt must be the one found.
    root.write("b/x.txt", "b");
    EXPECT_EQ(readBack(files.fullPathForFilename("x.txt")), "front");
}

TEST_F(FileUtilsTest, NamesKeepSpacesPunctuationAndCase) {
    // The first two names differ only in the case of one letter, so the test needs a
    // case-sensitive file system. Elsewhere the second write would replace the first file and its
    // content check would fail.
    const std::vector<std::string> names = {
        "sound/Great choice.mp3",
        "sound/great choice.mp3",
        "sound/rock & roll, 'live'.mp3",
        "sound/model/hidd/hurry up.mp3",
    };
    for (const std::string& name : names) {
        // Each file holds its own name, so reading the wrong one of two similar files is noticed.
        root.write("content/" + name, name);
    }
    files.addSearchPath("content/");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(files.getStringFromFile(name), name);
    }
    LogCapture capture;
    EXPECT_FALSE(files.isFileExist("sound/GREAT choice.mp3"));
    EXPECT_EQ(files.fullPathForFilename("sound/Great Choice.mp3"), "");
    EXPECT_EQ(capture.count("sound/Great Choice.mp3"), 1);
}

TEST_F(FileUtilsTest, DirectoriesAndFilesAreTellApart) {
    root.write("content/ui/panel.png", "p");
    files.addSearchPath("content/");
    LogCapture capture;
    // content is found directly under the root, while ui is only reachable through the search
    // path.
    EXPECT_TRUE(files.isDirectoryExist("content"));
    EXPECT_TRUE(files.isDirectoryExist("ui"));
    EXPECT_FALSE(files.isDirectoryExist("ui/panel.png"));
    EXPECT_FALSE(files.isDirectoryExist("nowhere"));
    EXPECT_FALSE(files.isFileExist("ui"));
    EXPECT_TRUE(capture.lines().empty()) << "queries stay quiet";
}

TEST_F(FileUtilsTest, ReadsBinaryFilesWhole) {
    std::string bytes;
    // Three runs of 0 to 255 make 768 bytes, which include NUL and both line-end characters. A
    // read that stops at a terminator or translates line ends would change the result.
    for (int i = 0; i < 3 * 256; ++i) {
        bytes.push_back(static_cast<char>(i % 256));
    }
    root.write("content/blob.bin", bytes);
    root.write("content/empty.bin", "");
    files.addSearchPath("content/");

    const std::vector<std::uint8_t> data = files.getDataFromFile("blob.bin");
    // Has to stop the test on a mismatch: std::equal below takes no end for bytes and would read
    // past it if data were longer.
    ASSERT_EQ(data.size(), bytes.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), bytes.begin(),
                           [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));
    EXPECT_EQ(files.getStringFromFile("blob.bin"), bytes) << "text read keeps NUL bytes";

    LogCapture capture;
    EXPECT_TRUE(files.getDataFromFile("empty.bin").empty());
    EXPECT_TRUE(capture.lines().empty()) << "an empty file is not a failure";
    // The returned value is empty for a missing file just as for an empty one, so the log line is
    // what tells the two apart.
    EXPECT_TRUE(files.getDataFromFile("gone.bin").empty());
    EXPECT_EQ(files.getStringFromFile("gone.txt"), "");
    EXPECT_EQ(capture.lines().size(), 2u) << "one line per missing file";
    EXPECT_TRUE(capture.contains("gone.bin"));
    EXPECT_TRUE(capture.contains("gone.txt"));
}

TEST_F(FileUtilsTest, ListsFilesOfAFolderFoundThroughSearchPaths) {
    root.write("content/icons/b.png", "");
    root.write("content/icons/a.png", "");
    // Upper case sorts before lower case by byte value (A is 65, a is 97), so the order expected
    // below does not depend on the locale or on directory order. The nested folder and its c.png
    // must not be listed.
    root.write("content/icons/A.png", "");
    root.write("content/icons/two words.png", "");
    root.write("content/icons/nested/c.png", "");
    files.addSearchPath("content/");

    EXPECT_EQ(files.listFiles("icons"),
              (std::vector<std::string>{"A.png", "a.png", "b.png", "two words.png"}));
    EXPECT_EQ(files.listFiles(root / "content/icons/nested"), (std::vector<std::string>{"c.png"}));

    LogCapture capture;
    EXPECT_TRUE(files.listFiles("no such folder").empty());
    EXPECT_EQ(capture.count("no such folder"), 1);
}

TEST_F(FileUtilsTest, WritablePathIsCreatedAndEndsWithASlash) {
    // Neither save nor here exists yet, so both levels have to be created. The path is passed
    // without its final slash and must come back with one.
    const std::string folder = root / "save/here";
    files.setWritablePath(folder);
    EXPECT_EQ(files.getWritablePath(), folder + "/");
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(FileUtilsTest, ConcurrentReadsWhileSearchPathsChange) {
    root.write("content/shared.txt", "shared");
    files.addSearchPath("content/");
    // Readers only count mismatches here and the main thread checks the total once. The counter is
    // atomic because four threads may raise it at the same time.
    std::atomic<int> wrong = 0;
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                if (files.getStringFromFile("shared.txt") != "shared") {
                    ++wrong;
                }
            }
        });
    }
    for (int i = 0; i < 200; ++i) {
        // Cycles through other0 to other4, so after the first five calls each add moves an
        // existing entry, to the front for even i and to the end for odd i. None of these folders
        // exist, so a reader passes over them and must still reach content/ while the list is
        // being reordered.
        files.addSearchPath("other" + std::to_string(i % 5), i % 2 == 0);
    }
    // Joining comes before the check so that the total is final, and before the fixture is
    // destroyed because the readers use files by reference. Destroying a thread that is still
    // joinable would also end the program.
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(wrong, 0);
}

TEST(FileUtilsInstance, IsSharedAndResets) {
    FileUtils* files = FileUtils::getInstance();
    EXPECT_EQ(files, FileUtils::getInstance());
    files->setAssetRoot("somewhere");
    files->addSearchPath("content/");
    // The instance outlives this test, so a root or search path left behind would affect later
    // users in the same process.
    files->reset();
    EXPECT_EQ(files->getAssetRoot(), "");
    EXPECT_TRUE(files->getSearchPaths().empty());
}

} // namespace
} // namespace engine
