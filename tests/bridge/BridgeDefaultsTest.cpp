/*
 * Checks what the game gets from its platform calls when no Java object stands behind the bridges,
 * and again when the Java VM pointer is null too. The parameterised fixture first drops the Java
 * side of the bridge singletons and then, for the second case, nulls the static VM pointer, which
 * TearDown puts back. One test walks a table that pairs a call, its result turned into text, with
 * the expected answer and log lines; others save a picture, ask for a permission and open a URL.
 */
#include "Classes/platform/android/Analytics.h"
#include "Classes/platform/android/AnalyticsJNI.h"
#include "Classes/platform/android/BannerAds.h"
#include "Classes/platform/android/BannerAdsJNI.h"
#include "Classes/platform/android/CAndJava.h"
#include "Classes/platform/android/InterstitialAds.h"
#include "Classes/platform/android/InterstitialAdsJNI.h"
#include "Classes/platform/android/JNIHelper.h"
#include "Classes/platform/android/JavaCallHelper.h"
#include "Classes/platform/android/MoreGamesJNI.h"
#include "Classes/platform/android/NewBlastJNI.h"
#include "Classes/platform/android/RuntimePermissionJNI.h"
#include "Classes/platform/android/RuntimePermissionManager.h"
#include "Classes/platform/android/SystemFunctionJNI.h"
#include "Classes/platform/android/TVKInternalLibManager.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/renderer/Image.h"
#include "tests/bridge/JavaSideTest.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The text overloads give the table one answer type to compare. Strings must not go through them:
// a string literal would convert to bool and come out as "true".
std::string text(bool value) {
    return value ? "true" : "false";
}
std::string text(int value) {
    return std::to_string(value);
}
// A stream prints 0.0f as "0", the answer the densityScale row expects; std::to_string would give
// "0.000000".
std::string text(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
// {"a", "b"} becomes "[a|b]" and an empty list "[]", so a list answer never looks like the empty
// string of a call without a result.
std::string text(const std::vector<std::string>& values) {
    std::string joined = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        joined += (i ? "|" : "") + values[i];
    }
    return joined + "]";
}

// A call without an answer, for the table.
std::function<std::string()> returnsNothing(std::function<void()> call) {
    // The lambda copies call because it runs after this function has returned. Its empty string
    // matches the "" in the answer column, so for such rows the log lines carry the check.
    return [call] {
        call();
        return std::string();
    };
}

enum class Missing { JavaObject, JavaVM };

// Every bridge without its Java object; with Missing::JavaVM the VM is gone as well.
class NoJavaSideTest : public ::testing::TestWithParam<Missing> {
protected:
    void SetUp() override {
        if (GetParam() == Missing::JavaObject) {
            ASSERT_NE(JavaSideTest::sharedHost(), nullptr);
        }
        // Objects attached by an earlier test could still sit in these singletons, so they are
        // dropped here. The VM pointer is nulled only after the last of them is gone.
        BannerAdsJNI::getInstance()->detach();
        InterstitialAdsJNI::getInstance()->detach();
        AnalyticsJNI::getInstance()->detach();
        RuntimePermissionJNI::getInstance()->detach();
        MoreGamesJNI::getInstance()->detach();
        SystemFunctionJNI::destroyInstance();
        NewBlastJNI::destroyInstance();
        JavaCallHelper::destroy();
        savedVm_ = JNIHelper::stJavaVM;
        if (GetParam() == Missing::JavaVM) {
            JNIHelper::stJavaVM = nullptr;
        }
    }
    // Runs for both parameter values, so SetUp saves the pointer in both. The detached bridges are
    // not attached again here.
    void TearDown() override { JNIHelper::stJavaVM = savedVm_; }

    JavaVM* savedVm_ = nullptr;
};

struct DefaultCase {
    const char* name;
    std::function<std::string()> call;
    std::string answer;
    // The bridge's lines, in order; empty for the silent ads and analytics bridges.
    std::vector<std::string> lines;
};

// Called from the test body, thus after SetUp, so the pointers are fetched once the old instances
// are gone. The [=] lambdas copy them and the request, which lets the rows outlive this function's
// locals.
std::vector<DefaultCase> defaultCases() {
    auto* manager = TVKInternalLibManager::getInstance();
    auto* moreGames = MoreGamesJNI::getInstance();
    const JavaCallHelper::_JniParams request{"target", "method", {"1"}};
    // The helper reports the missing object as a list with one entry, so the expected text needs
    // the same brackets: a constant "x" would be compared as "[x]".
    const std::string noJavaObject = text(std::vector<std::string>{JavaCallHelper::kNoJavaObject});
    return {
        {"popAlertDialog",
         returnsNothing([=] { manager->popAlertDialog("Save Failed!"); }),
         "",
         {"SystemFunctionJNI::popAlertDialog() failed!"}},
        {"getSDCardPath",
         [=] { return manager->getSDCardPath(); },
         "",
         {"SystemFunctionJNI::getSdCardPath() failed!"}},
        {"isResumedInApp",
         [=] { return text(manager->isResumedInApp()); },
         "true",
         {"SystemFunctionJNI::isResumedInApp() failed!"}},
        {"refreshDCIM",
         returnsNothing([=] { manager->refreshDCIM("/album/a.jpg"); }),
         "",
         {"SystemFunctionJNI::refreshDCIM() failed!"}},
        {"listAssetFiles",
         [=] { return text(manager->listAssetFiles("content/makeup/icon")); },
         "0",
         {"SystemFunctionJNI::listAssetFiles() failed!"}},
        {"rateUs", returnsNothing([=] { manager->rateUs(); }), "", {"SystemFunctionJNI::rateUs() failed!"}},
        {"doNewsBlast",
         returnsNothing([=] { manager->doNewsBlast(); }),
         "",
         {"NewBlastJNI::doNewsBlast() failed!"}},
        {"checkNetworkAvailable",
         [=] { return text(manager->checkNetworkAvailable()); },
         "true",
         {"SystemFunctionJNI::checkNetworkAvailable() failed!"}},
        {"isTablet",
         [=] { return text(manager->isTablet()); },
         "true",
         {"SystemFunctionJNI::isTablet() failed!"}},
        {"densityScale",
         [=] { return text(manager->densityScale()); },
         "0",
         {"SystemFunctionJNI::densityScale() failed!"}},
        {"hasRated",
         [=] { return text(manager->hasRated()); },
         "true",
         {"SystemFunctionJNI::isRate() failed!"}},
        {"showMoreGames",
         returnsNothing([=] { manager->showMoreGames(); }),
         "",
         {"MoreGamesJNI::show() failed!"}},
        {"requestRuntimePermissions",
         returnsNothing(
             [] { RuntimePermissionManager::getInstance()->requestRuntimePermissions(2, 0x800000); }),
         "",
         {"RuntimePermissionJNI::requestRuntimePermissions() failed!"}},
        {"setUserProperty",
         returnsNothing([] { Analytics::getInstance()->setUserProperty("level", "dorel2.0_map"); }),
         "",
         {}},
        {"banner show", returnsNothing([] { BannerAds::getInstance()->show(); }), "", {}},
        {"banner remove", returnsNothing([] { BannerAds::getInstance()->remove(); }), "", {}},
        {"banner setLayout", returnsNothing([] { BannerAds::getInstance()->setLayout(167); }), "", {}},
        {"banner width", [] { return text(BannerAds::getInstance()->getWidth()); }, "0", {}},
        {"banner height", [] { return text(BannerAds::getInstance()->getHeight()); }, "0", {}},
        {"interstitial show", [] { return text(InterstitialAds::getInstance()->show()); }, "false", {}},
        {"more-games button picture",
         [=] { return moreGames->getButtonImagePath(); },
         "",
         {"get Method getButtonImagePath Failed!"}},
        {"more-games small button picture",
         [=] { return moreGames->getSmallButtonImagePath(); },
         "",
         {"get Method getSmallButtonImagePath Failed!"}},
        {"more-games first icon",
         [=] { return moreGames->getFirstAppIconPath(); },
         "",
         {"get getFirstAppIconPath Failed!"}},
        {"more-games default icon",
         [=] { return moreGames->getDefaultAppIconPath(); },
         "",
         {"get Method getDefaultAppIconPath Failed!"}},
        {"more-games icons",
         [=] { return text(moreGames->getIconsPath()); },
         "[]",
         {"MoreGamesJNI::getIconsPath() failed!"}},
        {"request invoke",
         [=] { return text(JavaCallHelper::getInstance()->invoke(request).values); },
         noJavaObject,
         {}},
        {"request invokeStatic",
         [=] { return text(JavaCallHelper::getInstance()->invokeStatic(request).values); },
         noJavaObject,
         {}},
    };
}

TEST_P(NoJavaSideTest, EveryGameFacingCallAnswersItsDefaultAndLogsItsLine) {
    for (const DefaultCase& row : defaultCases()) {
        SCOPED_TRACE(row.name);
        // A new capture for each row, made before the call, keeps one row's lines out of the next
        // row's check.
        engine::LogCapture capture;
        EXPECT_EQ(row.call(), row.answer);
        // The whole list is compared, so an extra line fails the row, and the rows with an empty
        // list require silence.
        EXPECT_EQ(JavaSideTest::bridgeLines(capture), row.lines);
    }
}

TEST_P(NoJavaSideTest, SavingAPictureFailsWithoutAStoragePath) {
    // The process id keeps test runs side by side from sharing a name. An empty storage path
    // joined with the album name would point to the filesystem root, which is why that place is
    // checked before and after.
    const std::string album = "Bridge Test Album " + std::to_string(::getpid());
    ASSERT_FALSE(std::filesystem::exists("/" + album));
    engine::Image picture;
    const std::vector<uint8_t> pixels(4 * 4 * 4, 255);
    ASSERT_TRUE(picture.initWithRawData(pixels.data(), 4, 4));
    engine::LogCapture capture;
    // Collecting the answers in a list checks their number as well as their value: the one
    // expected entry means a single call with false, made by the time saveToAlbum returns.
    std::vector<bool> results;
    TVKInternalLibManager::getInstance()->saveToAlbum(
        &picture, [&](bool saved) { results.push_back(saved); }, album);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(std::filesystem::exists("/" + album));
    // Asked for the storage path, then gave up: no gallery refresh was attempted.
    EXPECT_TRUE(capture.contains("SystemFunctionJNI::getSdCardPath() failed!", "from jni"));
    EXPECT_FALSE(capture.contains("refreshDCIM", "from jni"));
}

TEST_P(NoJavaSideTest, APermissionRequestIsOnlyLoggedAndNeverAnswered) {
    int answers = 0;
    auto connection =
        RuntimePermissionManager::getInstance()->resultCallback.connect([&](int, bool) { ++answers; });
    RuntimePermissionManager::getInstance()->requestRuntimePermissions(2, 0x800000);
    // Runs whatever the request may have queued for the main thread; without this a late answer
    // would go unseen and the zero below would prove less.
    engine::MainThreadQueue::instance().drain();
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(engine::MainThreadQueue::instance().empty());
}

INSTANTIATE_TEST_SUITE_P(Bridge, NoJavaSideTest, ::testing::Values(Missing::JavaObject, Missing::JavaVM),
                         [](const auto& info) {
                             // The suffix replaces the numeric index in the test name, as in
                             // "/NoJavaVM"; GoogleTest requires it to be unique.
                             return info.param == Missing::JavaVM ? "NoJavaVM" : "NoJavaObject";
                         });

// Outside the fixture, so it saves and restores the VM pointer itself. The checks are EXPECTs,
// which do not leave the function on failure, so the last line runs even then.
TEST(NoJavaVMTest, OpenUrlAnswersFalseAndLogsNothing) {
    JavaVM* saved = JNIHelper::stJavaVM;
    JNIHelper::stJavaVM = nullptr;
    engine::LogCapture capture;
    EXPECT_FALSE(CAndJava::cOpenUrl());
    EXPECT_TRUE(capture.lines().empty());
    JNIHelper::stJavaVM = saved;
}

} // namespace
