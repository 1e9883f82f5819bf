/*
 * Makes Java methods throw and checks that each wrapper clears the exception and returns its
 * default: empty text, zero or false, but true for isResumedInApp. Each row also fixes the bridge
 * lines logged. An ordinary call then follows, because JNI allows very few calls while an
 * exception is pending. The script is reset after each row, so a throw does not carry over to the
 * next.
 */
#include "Classes/platform/android/BannerAds.h"
#include "Classes/platform/android/CAndJava.h"
#include "Classes/platform/android/InterstitialAds.h"
#include "Classes/platform/android/JavaCallHelper.h"
#include "Classes/platform/android/MoreGamesJNI.h"
#include "Classes/platform/android/RuntimePermissionManager.h"
#include "Classes/platform/android/TVKInternalLibManager.h"
#include "tests/bridge/JavaSideTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using JavaExceptionTest = JavaSideTest;

struct ThrowCase {
    const char* key;
    std::function<std::string()> call;
    std::string answer;
    // The bridge's lines: the call counts as one to a missing method.
    std::vector<std::string> lines;
};

std::string text(bool value) {
    return value ? "true" : "false";
}

TEST_F(JavaExceptionTest, AThrowingJavaMethodIsClearedAndAnsweredWithTheDefault) {
    auto* manager = TVKInternalLibManager::getInstance();
    const std::vector<ThrowCase> rows = {
        {"SystemFunction.getSdCardPath",
         [=] { return manager->getSDCardPath(); },
         "",
         {"SystemFunctionJNI::getSdCardPath() failed!"}},
        {"SystemFunction.listAssetFiles",
         [=] { return std::to_string(manager->listAssetFiles("content/a")); },
         "0",
         {"SystemFunctionJNI.cpp listAssetFiles", "SystemFunctionJNI::listAssetFiles() failed!"}},
        {"SystemFunction.isResumedFromInAppActivity",
         [=] { return text(manager->isResumedInApp()); },
         "true",
         {"SystemFunctionJNI::isResumedInApp() failed!"}},
        {"SystemFunction.popAlertDialog",
         [=] {
             // The wrapper's result is not used, so the empty string only fills the answer column
             // and the logged line carries the check.
             manager->popAlertDialog("Save Failed!");
             return std::string();
         },
         "",
         {"SystemFunctionJNI::popAlertDialog() failed!"}},
        {"PermissionJNI.requestRuntimePermissions",
         [] {
             RuntimePermissionManager::getInstance()->requestRuntimePermissions(2, 0x800000);
             return std::string();
         },
         "",
         {"RuntimePermissionJNI.cpp requestRuntimePermissions",
          "RuntimePermissionJNI::requestRuntimePermissions() failed!"}},
        {"InterstitialAdsJni.show", [] { return text(InterstitialAds::getInstance()->show()); }, "false", {}},
        {"BannerAdsJni.getAdViewHeight",
         [] { return std::to_string(BannerAds::getInstance()->getHeight()); },
         std::to_string(0.0f),
         {}},
        {"AppActivity.OpenUrl", [] { return text(CAndJava::cOpenUrl()); }, "false", {}},
        {"MoreGamesJni.getFirstAppIconPath",
         [] { return MoreGamesJNI::getInstance()->getFirstAppIconPath(); },
         "",
         {"get getFirstAppIconPath Failed!"}},
        {"AndroidAgent.accpetData",
         [] {
             // A throw is reported as the single entry kNoJavaObject, so at(0) has a value to
             // read.
             return JavaCallHelper::getInstance()->invoke({"Shop", "buy", {}}).values.at(0);
         },
         JavaCallHelper::kNoJavaObject,
         {}},
    };
    for (const ThrowCase& row : rows) {
        SCOPED_TRACE(row.key);
        StandInScript::throwFrom(row.key, "thrown by the test");
        {
            // The inner scope ends the capture before the follow-up call, whose lines are not part
            // of the row.
            engine::LogCapture capture;
            EXPECT_EQ(row.call(), row.answer);
            EXPECT_EQ(bridgeLines(capture), row.lines);
            // The exception text is logged under its own tag, so bridgeLines leaves it out of the
            // comparison above.
            EXPECT_TRUE(
                capture.contains("java.lang.IllegalStateException: thrown by the test", "jni exception"));
            EXPECT_FALSE(capture.contains("cGetPlatformCode"));
        }
        // Nothing is left pending: the next call reaches Java and answers.
        StandInScript::clearCalls();
        StandInScript::answer("SystemFunction.isTablet", "false");
        EXPECT_FALSE(manager->isTablet());
        // The answer alone could be a default; the one recorded call shows that Java was really
        // reached.
        EXPECT_EQ(StandInScript::callsTo("SystemFunction", "isTablet").size(), 1u);
        ASSERT_TRUE(StandInScript::reset());
    }
}

TEST_F(JavaExceptionTest, AThrowingCallDoesNotLoseTheMethodForLaterCalls) {
    StandInScript::throwFrom("SystemFunction.getSdCardPath", "once");
    EXPECT_EQ(TVKInternalLibManager::getInstance()->getSDCardPath(), "");
    // Same method as the throw above: a failure that made the wrapper treat it as missing from
    // then on would give an empty path here.
    StandInScript::answer("SystemFunction.getSdCardPath", "/sd");
    EXPECT_EQ(TVKInternalLibManager::getInstance()->getSDCardPath(), "/sd");
}

} // namespace
