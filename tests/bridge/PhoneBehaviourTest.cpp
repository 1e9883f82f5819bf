#include "Classes/platform/android/CAndJava.h"
#include "Classes/platform/android/InterstitialAds.h"
#include "Classes/platform/android/RuntimePermissionManager.h"
#include "Classes/platform/android/TVKInternalLibManager.h"
#include "engine/2d/Director.h"
#include "engine/base/Clock.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/renderer/Image.h"
#include "tests/bridge/JavaSideTest.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The stand-ins as the player has them: they answer by themselves, some of it later on a Java
// timer thread.
class PhoneBehaviourTest : public JavaSideTest {
protected:
    // The folder name carries the process id and the test name, so runs side by side do not share
    // files. It is emptied first in case a run with the same name left something behind.
    void SetUp() override {
        JavaSideTest::SetUp();
        root_ = fs::temp_directory_path() / ("bridge-phone-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "assets");
        ASSERT_TRUE(StandInScript::usePhone((root_ / "storage").string(), (root_ / "assets").string(), 20));
    }
    void TearDown() override {
        ASSERT_TRUE(StandInScript::reset());
        fs::remove_all(root_);
        JavaSideTest::TearDown();
    }

    // Runs frames' worth of main-thread work until the condition holds; false when it never does.
    // Only a bound against hanging: nothing here depends on how soon it holds.
    static bool drainUntil(const std::function<bool()>& condition) {
        // The steady clock is not moved by changes to the system time, so the bound holds.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < giveUp) {
            // Draining comes before the check, so work already queued counts on the first pass
            // without a sleep.
            engine::MainThreadQueue::instance().drain();
            if (condition()) {
                return true;
            }
            // Gives the Java timer thread time to post instead of spinning on the queue.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // Creates the missing parent folders first, because an ofstream does not create them and would
    // fail without throwing.
    void touch(const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "x";
    }

    fs::path root_;
};

TEST_F(PhoneBehaviourTest, AssetFoldersAreCountedLikeTheEngineFindsThem) {
    for (int i = 1; i <= 3; ++i) {
        touch(root_ / "assets/content/makeup/eye/icon" / (std::to_string(i) + ".png"));
    }
    // A folder among the pictures must not be counted, so the result below stays 3 and not 4.
    fs::create_directories(root_ / "assets/content/makeup/eye/icon/not-a-file");
    touch(root_ / "assets/ui/a.png");
    auto* manager = TVKInternalLibManager::getInstance();
    EXPECT_EQ(manager->listAssetFiles("content/makeup/eye/icon"), 3);
    // The same folder is found without its leading content/, while ui is found directly under the
    // asset root. A folder that does not exist counts as 0.
    EXPECT_EQ(manager->listAssetFiles("makeup/eye/icon"), 3);
    EXPECT_EQ(manager->listAssetFiles("ui"), 1);
    EXPECT_EQ(manager->listAssetFiles("content/nothing/here"), 0);
}

TEST_F(PhoneBehaviourTest, PermissionsAreGranted) {
    std::vector<std::pair<int, bool>> answers;
    auto connection = RuntimePermissionManager::getInstance()->resultCallback.connect(
        [&](int code, bool granted) { answers.emplace_back(code, granted); });
    RuntimePermissionManager::getInstance()->requestRuntimePermissions(3, 0x800000);
    ASSERT_TRUE(drainUntil([&] { return !answers.empty(); }));
    // The request code 3 has to come back with the answer, and only once.
    EXPECT_EQ(answers, (std::vector<std::pair<int, bool>>{{3, true}}));
}

TEST_F(PhoneBehaviourTest, AnInterstitialLoadsOpensAndCloses) {
    std::vector<std::string> heard;
    auto* ads = InterstitialAds::getInstance();
    // Declared after heard and so destroyed before it; the callbacks write to that vector.
    std::vector<CallbackConnection> connections;
    connections.push_back(ads->onLoaded.connect([&] { heard.push_back("loaded"); }));
    connections.push_back(ads->onExpanded.connect([&] { heard.push_back("expanded"); }));
    connections.push_back(ads->onCollapsed.connect([&] { heard.push_back("collapsed"); }));

    // The test asks for no load itself; the phone announces one on its own.
    ASSERT_TRUE(drainUntil([&] { return !heard.empty(); }));
    EXPECT_EQ(heard, std::vector<std::string>{"loaded"});
    EXPECT_TRUE(ads->show());
    // Waits for both remaining events together, then checks their order. The ASSERT also keeps the
    // two index accesses below within the vector.
    ASSERT_TRUE(drainUntil([&] { return heard.size() >= 3; }));
    EXPECT_EQ(heard[1], "expanded");
    EXPECT_EQ(heard[2], "collapsed");
    // Coming back from the ad counts as a return from an in-app activity, once.
    EXPECT_TRUE(TVKInternalLibManager::getInstance()->isResumedInApp());
    // Reading the flag clears it, so the second question gets false.
    EXPECT_FALSE(TVKInternalLibManager::getInstance()->isResumedInApp());
}

TEST_F(PhoneBehaviourTest, PicturesGoToTheAlbumUnderTheStoragePath) {
    engine::Director::getInstance()->setClock(std::make_unique<engine::ManualClock>());
    engine::Image picture;
    const std::vector<uint8_t> pixels(4 * 4 * 4, 90);
    ASSERT_TRUE(picture.initWithRawData(pixels.data(), 4, 4));
    std::vector<bool> results;
    TVKInternalLibManager::getInstance()->saveToAlbum(
        &picture, [&](bool saved) { results.push_back(saved); }, "Star Lantern Ball");
    // Nothing was drained in between, so the callback has to have run before saveToAlbum returned.
    EXPECT_EQ(results, std::vector<bool>{true});
    const fs::path album = root_ / "storage" / "Star Lantern Ball";
    ASSERT_TRUE(fs::is_directory(album));
    EXPECT_EQ(std::distance(fs::directory_iterator(album), fs::directory_iterator()), 1);
}

TEST_F(PhoneBehaviourTest, ThePrivacyPageOpens) {
    engine::LogCapture capture;
    EXPECT_TRUE(CAndJava::cOpenUrl());
    EXPECT_TRUE(capture.contains("cGetPlatformCode1", "cGetPlatformCode"));
}

} // namespace
