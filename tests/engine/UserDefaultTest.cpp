/*
 * Checks the key-value settings store: typed values kept in memory, written to a text file by
 * flush() and read back by a new store or by reload(). Most tests write a file, either through a
 * store or by hand, open a store on it and compare the values it gives. Defaults passed to the
 * getters differ from the stored values where a fallback has to be noticed. LogCapture counts the
 * log lines, since a damaged file must be reported once and a missing one not at all.
 */
#include "engine/base/UserDefault.h"
#include "engine/base/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own and a path in it where no file exists yet.
class UserDefaultTest : public ::testing::Test {
protected:
    // mkdtemp creates the folder and writes its unique name over the X characters, so it needs a
    // modifiable buffer and not a constant string.
    UserDefaultTest() {
        std::string pattern = (fs::temp_directory_path() / "engine-store-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        path = folder + "/settings.kv";
    }
    // The overload with an error code does not report a failed removal by throwing, which in a
    // destructor would end the program.
    ~UserDefaultTest() override {
        std::error_code error;
        fs::remove_all(folder, error);
    }

    // Binary mode keeps the bytes as given, which matters for the tests of line ends and control
    // characters.
    void writeFile(const std::string& content) const { std::ofstream(path, std::ios::binary) << content; }
    std::string readFile() const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Lists everything in the folder so that a temporary file left by flush() shows up. The order
    // is unspecified; the tests compare it only where one entry is expected.
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    std::string folder;
    std::string path;
};

TEST_F(UserDefaultTest, AllTypesSurviveAFlushAndANewReader) {
    struct StringCase {
        std::string key;
        std::string value;
    };
    // These are the characters that could break a line-based format: spaces at either end, line
    // breaks, tabs and the escape sign itself. "percent%41" must not come back as "percentA", and
    // the key "end 3" must not be taken for the closing line.
    const std::vector<StringCase> strings = {
        {"plain", "hello"},
        {"empty", ""},
        {"with spaces", "  two  spaces  "},
        {"percent%41", "100% %41"},
        {"line\nbreaks", "a\nb\r\nc\td"},
        {"unicode", "\xE4\xBD\xA0\xE5\xA5\xBD"},
        {"end 3", "end 0"},
    };
    const std::vector<int> ints = {0, -1, 42, INT_MIN, INT_MAX};
    const std::vector<float> floats = {0.0f, 0.1f, -2.5f, 1e-30f, std::numeric_limits<float>::max()};
    {
        // The block ends the writing store first, so the reader can get the values from nowhere
        // but the file.
        UserDefault store(path);
        store.setBool("AllAudio", false);
        store.setBool("VoiceAudio", true);
        for (const StringCase& c : strings) {
            store.setString(c.key, c.value);
        }
        for (std::size_t i = 0; i < ints.size(); ++i) {
            store.setInt("int" + std::to_string(i), ints[i]);
        }
        for (std::size_t i = 0; i < floats.size(); ++i) {
            store.setFloat("float" + std::to_string(i), floats[i]);
        }
        ASSERT_TRUE(store.flush());
    }
    LogCapture capture;
    UserDefault reader(path);
    EXPECT_FALSE(reader.getBool("AllAudio", true));
    EXPECT_TRUE(reader.getBool("VoiceAudio", false));
    EXPECT_TRUE(reader.getBool("BgMusic", true)) << "an unset key gives the caller's default";
    for (const StringCase& c : strings) {
        // The default differs from each stored string, so a lost key cannot pass unnoticed, not
        // even the one with an empty value. The 7 used for the numbers below does the same job.
        EXPECT_EQ(reader.getString(c.key, "default"), c.value) << c.key;
    }
    for (std::size_t i = 0; i < ints.size(); ++i) {
        EXPECT_EQ(reader.getInt("int" + std::to_string(i), 7), ints[i]);
    }
    for (std::size_t i = 0; i < floats.size(); ++i) {
        EXPECT_EQ(reader.getFloat("float" + std::to_string(i), 7.0f), floats[i]) << "exact round trip";
    }
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(UserDefaultTest, ReloadDropsValuesNotFlushed) {
    UserDefault store(path);
    store.setInt("kept", 1);
    ASSERT_TRUE(store.flush());
    // Changes memory alone; the file still holds 1. The reload must undo both the changed value
    // and the new key.
    store.setInt("kept", 2);
    store.setInt("lost", 3);
    store.reload();
    EXPECT_EQ(store.getInt("kept", 0), 1);
    EXPECT_FALSE(store.hasKey("lost"));
}

TEST_F(UserDefaultTest, FlushReplacesTheFileWholeAndLeavesNoTempFile) {
    UserDefault store(path);
    store.setString("name", "first");
    store.setBool("flag", true);
    ASSERT_TRUE(store.flush());
    store.removeKey("flag");
    store.setString("name", "second");
    ASSERT_TRUE(store.flush());

    EXPECT_EQ(folderEntries(), std::vector<std::string>{"settings.kv"});
    // The closing line carries the number of entries, here 1 after the flag was removed. A flush
    // that appended or patched the old file would leave traces of "first" or the flag.
    EXPECT_EQ(readFile(), "engine-kv 1\ns name second\nend 1\n");
    UserDefault reader(path);
    EXPECT_EQ(reader.getString("name"), "second");
    EXPECT_FALSE(reader.hasKey("flag"));
}

TEST_F(UserDefaultTest, FailedFlushKeepsTheOldFileAndLeavesNoTempFile) {
    // A folder where the file should be makes the final rename fail.
    fs::create_directory(path);
    LogCapture capture;
    UserDefault store(path);
    // Opening a store on a folder already logs a line with the path. It is dropped here so that
    // the count below covers flush() alone.
    capture.clear();
    store.setInt("x", 1);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(capture.count(path), 1);
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"settings.kv"});
}

TEST_F(UserDefaultTest, FlushCreatesMissingFolders) {
    const std::string nested = folder + "/a/b/settings.kv";
    UserDefault store(nested);
    store.setBool("BgMusic", false);
    ASSERT_TRUE(store.flush());
    // A second store reads the file; false can only come from there, as the default is true.
    EXPECT_FALSE(UserDefault(nested).getBool("BgMusic", true));
}

TEST_F(UserDefaultTest, ReadsTheDocumentedFormat) {
    // Each line holds a type letter, a key and a value, separated by single spaces. %20 and %0A
    // stand for a space and a line feed, while UTF-8 bytes appear as they are. The space after
    // "blank" matters: it marks an empty value, and without it the file is corrupt.
    writeFile("engine-kv 1\n"
              "b EffectMusic false\n"
              "i level -12\n"
              "f scale 0.25\n"
              "s two%20words caf\xC3\xA9%0Aline\n"
              "s blank \n"
              "end 5\n");
    UserDefault store(path);
    EXPECT_FALSE(store.getBool("EffectMusic", true));
    EXPECT_EQ(store.getInt("level"), -12);
    EXPECT_EQ(store.getFloat("scale"), 0.25f);
    EXPECT_EQ(store.getString("two words"), "caf\xC3\xA9\nline");
    EXPECT_EQ(store.getString("blank", "x"), "");
}

TEST_F(UserDefaultTest, CorruptFileGivesDefaultsWithOneLineNamingIt) {
    // A valid entry that sets false. It precedes most of the faults, so a reader that kept what it
    // had parsed so far would return false where the test expects true.
    const std::string good = "b AllAudio false\n";
    // Where a bad entry is added the closing count is 2, matching the lines, so the file fails for
    // the entry and not for the count. 99999999999 is beyond an int's 2147483647, and 1e39 beyond
    // a float's 3.4e38.
    const std::vector<std::string> contents = {
        "",
        "not a store at all\n",
        "engine-kv 2\n" + good + "end 1\n",
        "engine-kv 1\n" + good,                       // truncated before the end line
        "engine-kv 1\n" + good + "end 1",             // last line cut
        "engine-kv 1\n" + good + "end 2\n",           // entry lost
        "engine-kv 1\n" + good + "end 1\nb x true\n", // text after the end
        "engine-kv 1\n" + good + "x k v\nend 2\n",    // unknown type
        "engine-kv 1\n" + good + "b k yes\nend 2\n",  // bad bool
        "engine-kv 1\n" + good + "i k 12a\nend 2\n",  // bad int
        "engine-kv 1\n" + good + "i k 99999999999\nend 2\n",
        "engine-kv 1\n" + good + "f k 1.5.2\nend 2\n", // bad float
        "engine-kv 1\n" + good + "f k inf\nend 2\n",   // a float that is no number
        "engine-kv 1\n" + good + "f k nan\nend 2\n",
        "engine-kv 1\n" + good + "f k 1e39\nend 2\n", // beyond a float
        "engine-kv 1\n" + good + "s k %G1\nend 2\n",  // bad escape
        "engine-kv 1\n" + good + "s k %4\nend 2\n",   // cut escape
        "engine-kv 1\n" + good + "s k\nend 2\n",      // no value field
        "engine-kv 1\n" + good + "s  v\nend 2\n",     // empty key
        "engine-kv 1\n" + good + "s k a\tb\nend 2\n", // raw control character
    };
    for (const std::string& content : contents) {
        SCOPED_TRACE(content);
        writeFile(content);
        // A new capture for each file, made before the store because the file is read on
        // construction.
        LogCapture capture;
        UserDefault store(path);
        EXPECT_TRUE(store.getBool("AllAudio", true)) << "nothing of a corrupt file is used";
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_NE(capture.lines()[0].message.find(path), std::string::npos);
    }
}

TEST_F(UserDefaultTest, UnreadableFileGivesDefaultsWithOneLineNamingIt) {
    // A folder at the path exists but cannot be read as a file, which must be told apart from the
    // silent case of no file.
    fs::create_directory(path);
    LogCapture capture;
    UserDefault store(path);
    EXPECT_TRUE(store.getBool("VoiceAudio", true));
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].message.find(path), std::string::npos);
}

TEST_F(UserDefaultTest, MissingFileIsAQuietFirstRun) {
    LogCapture capture;
    UserDefault store(path);
    EXPECT_TRUE(store.getBool("AllAudio", true));
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(UserDefaultTest, AKeyHoldsOneTypeAndEmptyKeysAreRefused) {
    UserDefault store(path);
    store.setInt("k", 5);
    // The string replaces the number under the same key. Reading it as an int then gives the
    // caller's default and one log line with the key, and leaves the string in place.
    store.setString("k", "five");
    LogCapture capture;
    EXPECT_EQ(store.getInt("k", -1), -1);
    EXPECT_EQ(capture.count("\"k\""), 1);
    EXPECT_EQ(store.getString("k"), "five");

    store.setBool("", true);
    EXPECT_FALSE(store.hasKey(""));
    EXPECT_TRUE(capture.contains("key is empty"));
}

TEST_F(UserDefaultTest, SharedStoreFollowsItsFilePath) {
    UserDefault* store = UserDefault::getInstance();
    EXPECT_EQ(store, UserDefault::getInstance());
    // The shared store outlives this test, so its path is put back at the end; otherwise it would
    // go on pointing into a folder the destructor removes.
    const std::string previous = store->getFilePath();
    store->setFilePath(path);
    store->setBool("BgMusic", false);
    ASSERT_TRUE(store->flush());
    store->setBool("BgMusic", true);
    // Memory holds true and the file false, so the result shows that reload() reads from the path
    // just set.
    store->reload();
    EXPECT_FALSE(store->getBool("BgMusic", true));
    EXPECT_EQ(store->getFilePath(), path);
    store->setFilePath(previous);
}

} // namespace
} // namespace engine
