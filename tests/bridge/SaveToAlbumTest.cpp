/*
 * Drives `TVKInternalLibManager::saveToAlbum` against a scripted Java side and checks what lands
 * on disk. Each test first scripts the answer to `SystemFunction.getSdCardPath`, then saves a
 * small picture and compares three results: the callback's values, the files under the storage
 * folder, and the paths handed to `refreshDCIM`. The wall clock is pinned in `SetUp`, so the
 * expected file names can be spelled out. The storage folder belongs to one test and is removed
 * with it.
 */
#include "Classes/platform/android/TVKInternalLibManager.h"
#include "engine/2d/Director.h"
#include "engine/base/Clock.h"
#include "engine/base/LogCapture.h"
#include "engine/renderer/Image.h"
#include "tests/bridge/JavaSideTest.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// 07:08:09 on 5 March 2024, local time.
int64_t march5th2024() {
    // `std::tm` counts years from 1900 and months from zero, so 2024 becomes 124 and March becomes
    // 2.
    std::tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 7;
    local.tm_min = 8;
    local.tm_sec = 9;
    // A negative value lets `mktime` work out daylight saving itself. A fixed 0 or 1 could shift
    // the result by an hour in some time zones, and the expected names with 07:08:09 would no
    // longer match.
    local.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&local));
}

class SaveToAlbumTest : public JavaSideTest {
protected:
    void SetUp() override {
        JavaSideTest::SetUp();
        // The process id and the test name keep runs that share the temp folder apart.
        storage_ =
            fs::temp_directory_path() / ("bridge-storage-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(storage_);
        fs::create_directories(storage_);
        // File names come from this wall time, and both saves of the same-second test rely on it
        // as well.
        engine::Director::getInstance()->setClock(
            std::make_unique<engine::ManualClock>(engine::WallTime{march5th2024(), 250000}));
        // 8 * 6 * 4 = 192 bytes, four for each pixel.
        const std::vector<uint8_t> pixels(8 * 6 * 4, 200);
        // A fatal failure here skips the test body, while `TearDown` still runs.
        ASSERT_TRUE(picture_.initWithRawData(pixels.data(), 8, 6));
    }
    void TearDown() override {
        // The director is a singleton, so without this the March date would carry over into later
        // tests of the process.
        engine::Director::getInstance()->setClock(std::make_unique<engine::ManualClock>());
        fs::remove_all(storage_);
        JavaSideTest::TearDown();
    }

    // Saves the picture and answers the callback's results.
    std::vector<bool> save(engine::Image* picture, const std::string& album = kAlbum) {
        // A list instead of one flag also shows how often the callback ran: no call gives {} and
        // two calls give {true, true}, and neither equals {true}. The lambda holds a reference to
        // this local, so the callback has to run before `saveToAlbum` returns.
        std::vector<bool> results;
        TVKInternalLibManager::getInstance()->saveToAlbum(
            picture, [&](bool saved) { results.push_back(saved); }, album);
        return results;
    }

    // Collects the first argument of every recorded `refreshDCIM` call, so an empty list means the
    // gallery was never told. `at(0)` throws if a call was recorded without arguments.
    static std::vector<std::string> refreshedPaths() {
        std::vector<std::string> paths;
        for (const auto& call : StandInScript::callsTo("SystemFunction", "refreshDCIM")) {
            paths.push_back(call.args.at(0));
        }
        return paths;
    }

    static constexpr const char* kAlbum = "Velvet Garden Fete";
    fs::path storage_;
    engine::Image picture_;
};

TEST_F(SaveToAlbumTest, APictureIsSavedUnderTheStoragePathNamedByTheLocalTimeThenRefreshed) {
    StandInScript::answer("SystemFunction.getSdCardPath", storage_.string());
    // Each callback run notes how many refreshes were recorded by then. The list {0} therefore
    // proves two things: one run, and no refresh before it.
    std::vector<size_t> refreshesSeenByCallback;
    TVKInternalLibManager::getInstance()->saveToAlbum(
        &picture_, [&](bool) { refreshesSeenByCallback.push_back(refreshedPaths().size()); }, kAlbum);

    const fs::path expected = storage_ / kAlbum / "2024-03-05 07:08:09.jpg";
    ASSERT_TRUE(fs::is_regular_file(expected));
    engine::Image written;
    // Reading the file back shows that it holds a real JPEG of the right size, which the .jpg
    // extension alone would not.
    ASSERT_TRUE(written.initWithImageFile(expected.string()));
    EXPECT_EQ(written.getFileType(), engine::Image::Format::Jpeg);
    EXPECT_EQ(written.getWidth(), 8);
    EXPECT_EQ(written.getHeight(), 6);
    EXPECT_FALSE(written.hasAlpha());
    // The callback ran first, then the gallery heard of the file.
    EXPECT_EQ(refreshesSeenByCallback, std::vector<size_t>{0});
    EXPECT_EQ(refreshedPaths(), std::vector<std::string>{expected.string()});
}

TEST_F(SaveToAlbumTest, NoStoragePathIsAFailureAndWritesNothingAtTheRoot) {
    // Joined to an empty storage path, the album would become a folder directly under "/". The
    // process id makes the name unlikely to exist there already, and the assertion below confirms
    // it, so finding it later can only mean that the save made it.
    const std::string album = "Bridge Test Album " + std::to_string(::getpid());
    ASSERT_FALSE(fs::exists("/" + album));
    // Java can fail to give a path in two ways, an empty string or null, and both must end in the
    // same single `false`.
    for (const bool javaAnswersNull : {false, true}) {
        SCOPED_TRACE(javaAnswersNull ? "null" : "empty");
        if (javaAnswersNull) {
            StandInScript::answerNull("SystemFunction.getSdCardPath");
        } else {
            StandInScript::answer("SystemFunction.getSdCardPath", "");
        }
        EXPECT_EQ(save(&picture_, album), std::vector<bool>{false});
        EXPECT_FALSE(fs::exists("/" + album));
        EXPECT_TRUE(refreshedPaths().empty());
    }
}

TEST_F(SaveToAlbumTest, TheAlbumFolderIs0755WhateverTheUmaskAndTheUmaskIsLeftAlone) {
    StandInScript::answer("SystemFunction.getSdCardPath", storage_.string());
    // With this mask a plain `mkdir` with mode 0755 would give 0755 & ~077 = 0700, so the folder
    // reaches 0755 only if the save sets the mode regardless of the mask.
    const mode_t previous = ::umask(077);
    const std::vector<bool> results = save(&picture_);
    // `umask` can only be read by setting it, so this one call both restores the old mask and
    // returns the one the save left behind. It comes before the assertions because the mask is
    // process-wide, and a fatal failure would otherwise leave 077 in force for later tests.
    const mode_t during = ::umask(previous);
    EXPECT_EQ(during, 077u);
    EXPECT_EQ(results, std::vector<bool>{true});
    struct stat info {};
    ASSERT_EQ(::stat((storage_ / kAlbum).c_str(), &info), 0);
    // 07777 drops the file type bits but keeps setuid, setgid and sticky, so a stray special bit
    // fails the comparison too.
    EXPECT_EQ(info.st_mode & 07777, 0755u);
}

TEST_F(SaveToAlbumTest, TwoSavesInTheSameSecondGiveTwoFiles) {
    StandInScript::answer("SystemFunction.getSdCardPath", storage_.string());
    EXPECT_EQ(save(&picture_), std::vector<bool>{true});
    EXPECT_EQ(save(&picture_), std::vector<bool>{true});
    const auto paths = refreshedPaths();
    ASSERT_EQ(paths.size(), 2u);
    // The second name only has to differ here; the first must be the plain timestamp.
    EXPECT_NE(paths[0], paths[1]);
    for (const auto& path : paths) {
        EXPECT_TRUE(fs::is_regular_file(path)) << path;
    }
    EXPECT_EQ(paths[0], (storage_ / kAlbum / "2024-03-05 07:08:09.jpg").string());
}

TEST_F(SaveToAlbumTest, AnExistingAlbumFolderIsUsed) {
    StandInScript::answer("SystemFunction.getSdCardPath", storage_.string());
    fs::create_directories(storage_ / kAlbum);
    EXPECT_EQ(save(&picture_), std::vector<bool>{true});
    EXPECT_EQ(refreshedPaths().size(), 1u);
}

TEST_F(SaveToAlbumTest, AFailedSaveIsReportedAndNotRefreshed) {
    // Each row breaks one condition and leaves the other intact, so a failure points to a single
    // cause.
    struct Row {
        const char* name;
        bool storageIsAFile;
        bool emptyPicture;
    };
    for (const Row& row : {Row{"album folder cannot be made", true, false}, Row{"no picture", false, true}}) {
        SCOPED_TRACE(row.name);
        fs::path storage = storage_;
        if (row.storageIsAFile) {
            // A regular file stands where the storage folder should be, so no album folder can be
            // created beneath it.
            storage = storage_ / "a-file";
            std::FILE* file = std::fopen(storage.c_str(), "w");
            ASSERT_NE(file, nullptr);
            std::fclose(file);
        }
        StandInScript::answer("SystemFunction.getSdCardPath", storage.string());
        // Never initialised, so it has no pixels to encode.
        engine::Image empty;
        EXPECT_EQ(save(row.emptyPicture ? &empty : &picture_), std::vector<bool>{false});
        EXPECT_TRUE(refreshedPaths().empty());
    }
}

TEST_F(SaveToAlbumTest, ALinkAtTheNextNameIsSkippedAndItsTargetNeverWritten) {
    StandInScript::answer("SystemFunction.getSdCardPath", storage_.string());
    const fs::path album = storage_ / kAlbum;
    const fs::path outside = storage_ / "outside";
    fs::create_directories(album);
    // Both link targets live outside the album, so a write through either link would show up here.
    fs::create_directories(outside);
    // A dangling link and a link to an existing file hold the first two names.
    fs::create_symlink(outside / "dangling.jpg", album / "2024-03-05 07:08:09.jpg");
    // Opening for writing and closing at once leaves a file of zero bytes, which is what the size
    // check at the end compares with.
    std::FILE* file = std::fopen((outside / "existing.jpg").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    fs::create_symlink(outside / "existing.jpg", album / "2024-03-05 07:08:09-2.jpg");

    // The names are tried in the order plain, "-2", "-3". A check that follows links would report
    // the dangling first name as free, and the save would then create its target.
    EXPECT_EQ(save(&picture_), std::vector<bool>{true});
    const fs::path expected = album / "2024-03-05 07:08:09-3.jpg";
    EXPECT_EQ(refreshedPaths(), std::vector<std::string>{expected.string()});
    // `symlink_status` looks at the entry itself, so a link to a regular file would not pass.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(expected)));
    EXPECT_FALSE(fs::exists(outside / "dangling.jpg"));
    EXPECT_EQ(fs::file_size(outside / "existing.jpg"), 0u);
}

TEST_F(SaveToAlbumTest, AnAlbumThatIsNotOnePlainFolderNameOrIsALinkIsAFailureWithNothingWritten) {
    // The storage path sits one level below `storage_`, so that ".." and "../escape" would still
    // land inside the tree that is searched at the end.
    StandInScript::answer("SystemFunction.getSdCardPath", (storage_ / "inner").string());
    fs::create_directories(storage_ / "inner");
    fs::create_directories(storage_ / "elsewhere");
    fs::create_directory_symlink(storage_ / "elsewhere", storage_ / "inner" / "linked");
    // "linked" is a plain folder name but leads to "elsewhere", so it tests the link rule; the
    // other entries test the name rule.
    for (const std::string album : {"..", ".", "", "a/b", "../escape", "linked"}) {
        SCOPED_TRACE(album);
        // Made anew for each album, so the count of 1 belongs to this save alone.
        engine::LogCapture capture;
        EXPECT_EQ(save(&picture_, album), std::vector<bool>{false});
        EXPECT_EQ(capture.count("saveToAlbum"), 1);
        EXPECT_TRUE(refreshedPaths().empty());
    }
    // Nothing was written anywhere under the storage folder's parent tree we made.
    for (const auto& entry : fs::recursive_directory_iterator(storage_)) {
        // Directories are passed over because the test made some itself; only a regular file would
        // be the trace of a save.
        EXPECT_FALSE(entry.is_regular_file()) << entry.path();
    }
    // "a/b" could leave an empty folder "a" behind, which the search for regular files would miss.
    EXPECT_FALSE(fs::exists(storage_ / "inner" / "a"));
}

} // namespace
