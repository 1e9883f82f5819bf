/*
 * Drives the game's native wrappers against a scripted Java side and compares both directions of
 * the traffic. callCases pairs a wrapper call with the one record it must leave in Java; the
 * AnswerCase rows script a Java answer and expect the native value made from it. The other tests
 * cover string lists, the lines logged on the way, and static requests that find no method. The
 * wrappers are singletons shared by the tests, while the script and its record of calls are reset
 * by the fixture before each one.
 */
#include "Classes/platform/android/Analytics.h"
#include "Classes/platform/android/AnalyticsJNI.h"
#include "Classes/platform/android/AnalyticsScreenNames.h"
#include "Classes/platform/android/BannerAds.h"
#include "Classes/platform/android/CAndJava.h"
#include "Classes/platform/android/InterstitialAds.h"
#include "Classes/platform/android/JavaCallHelper.h"
#include "Classes/platform/android/MoreGamesJNI.h"
#include "Classes/platform/android/RuntimePermissionManager.h"
#include "Classes/platform/android/TVKInternalLibManager.h"
#include "Classes/platform/android/ZQSystemFunction.h"
#include "tests/bridge/JavaSideTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using JavaCallsTest = JavaSideTest;

// A row of the outgoing table. The name only labels a failure, and expected is compared as text
// through describe, so a row must give the class without its package and write its arguments as
// strings.
struct CallCase {
    const char* name;
    std::function<void()> call;
    // What the stand-in must have received, and nothing else.
    JavaCallRecord expected;
};

// Builds the rows for the outgoing test. The lambdas copy the manager pointer, so they stay usable
// after this function returns. Two rows use numbers too wide for 32 bits to show that nothing is
// cut on the way: the time 5000000000 would arrive as 705032704, and the mask 0x100000001 would
// arrive as 1 instead of 4294967297.
std::vector<CallCase> callCases() {
    auto* manager = TVKInternalLibManager::getInstance();
    // JNI signature of a method that takes one String and returns nothing, shared by the alert and
    // gallery refresh rows.
    const char* string1 = "(Ljava/lang/String;)V";
    return {
        {"banner show", [] { BannerAds::getInstance()->show(); }, {"BannerAdsJni", "show", "()V", {}}},
        {"banner remove", [] { BannerAds::getInstance()->remove(); }, {"BannerAdsJni", "remove", "()V", {}}},
        {"banner layout away",
         [] { BannerAds::getInstance()->setLayout(167); },
         {"BannerAdsJni", "setLayout", "(I)V", {"167"}}},
        {"banner layout normal",
         [] { BannerAds::getInstance()->setLayout(161); },
         {"BannerAdsJni", "setLayout", "(I)V", {"161"}}},
        {"banner width",
         [] { BannerAds::getInstance()->getWidth(); },
         {"BannerAdsJni", "getAdViewWidth", "()I", {}}},
        {"interstitial show",
         [] { InterstitialAds::getInstance()->show(); },
         {"InterstitialAdsJni", "show", "()Z", {}}},
        {"user property",
         [] { Analytics::getInstance()->setUserProperty("level", AnalyticsScreenNames::kMap); },
         {"AnalyticsCenterJni",
          "setUserProperties",
          "(Ljava/lang/String;Ljava/lang/String;)V",
          {"level", "dorel2.0_map"}}},
        {"event with a map",
         [] {
             // The entries are written with b first while the expected text has a first, so the
             // row does not rest on the order in which the game lists them.
             AnalyticsJNI::getInstance()->sendEvent("shop", {{"b", "2"}, {"a", "1"}});
         },
         {"AnalyticsCenterJni",
          "sendEvent",
          "(Ljava/lang/String;Ljava/util/HashMap;)V",
          {"shop", "{a=1, b=2}"}}},
        {"timed event",
         [] { AnalyticsJNI::getInstance()->sendEvent("c", "a", "l", 5000000000LL); },
         {"AnalyticsCenterJni",
          "sendEvent",
          "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;J)V",
          {"c", "a", "l", "5000000000"}}},
        // The mask is a 64-bit long: the game's storage mask, and one with bits above 32.
        {"storage permission",
         [] { RuntimePermissionManager::getInstance()->requestRuntimePermissions(2, 0x800000); },
         {"PermissionJNI", "requestRuntimePermissions", "(IJ)V", {"2", "8388608"}}},
        {"wide permission mask",
         [] { RuntimePermissionManager::getInstance()->requestRuntimePermissions(3, 0x100000001LL); },
         {"PermissionJNI", "requestRuntimePermissions", "(IJ)V", {"3", "4294967297"}}},
        {"alert",
         [=] { manager->popAlertDialog("Save Successfully!"); },
         {"SystemFunction", "popAlertDialog", string1, {"Save Successfully!"}}},
        {"asset count",
         [=] { manager->listAssetFiles("content/makeup/eye/icon"); },
         {"SystemFunction", "listAssetFiles", "(Ljava/lang/String;)I", {"content/makeup/eye/icon"}}},
        {"storage path",
         [=] { manager->getSDCardPath(); },
         {"SystemFunction", "getSdCardPath", "()Ljava/lang/String;", {}}},
        {"gallery refresh",
         [=] { manager->refreshDCIM("/sd/a.jpg"); },
         {"SystemFunction", "refreshDCIM", string1, {"/sd/a.jpg"}}},
        {"rate", [=] { manager->rateUs(); }, {"SystemFunction", "rateUs", "()V", {}}},
        {"resumed in app",
         [=] { manager->isResumedInApp(); },
         {"SystemFunction", "isResumedFromInAppActivity", "()Z", {}}},
        {"density", [=] { manager->densityScale(); }, {"SystemFunction", "densityScale", "()F", {}}},
        {"tablet", [=] { manager->isTablet(); }, {"SystemFunction", "isTablet", "()Z", {}}},
        {"has rated", [=] { manager->hasRated(); }, {"SystemFunction", "isRate", "()Z", {}}},
        {"loading view off",
         [=] { manager->removeLoadingView(); },
         {"SystemFunction", "closeLoadingView", "()V", {}}},
        {"mail",
         [=] { manager->sendEmail("s", "b"); },
         {"SystemFunction", "sendMailByIntent", "(Ljava/lang/String;Ljava/lang/String;)V", {"s", "b"}}},
        {"news blast", [=] { manager->doNewsBlast(); }, {"NewsBlast", "doNewsBlast_always", "()V", {}}},
        {"privacy page", [] { CAndJava::cOpenUrl(); }, {"AppActivity", "OpenUrl", "()I", {}}},
        {"more games from the manager",
         [=] { manager->showMoreGames(); },
         {"MoreGamesJni", "show", "(ILjava/util/HashMap;)V", {"1", "{}"}}},
        {"more games with entries",
         [] {
             // The map is passed by address and must live until show returns. The row above passes
             // no entries, and Java still receives an empty map, shown as {}, not a null.
             const std::map<std::string, std::string> values{{"from", "home"}};
             MoreGamesJNI::getInstance()->show(2, &values);
         },
         {"MoreGamesJni", "show", "(ILjava/util/HashMap;)V", {"2", "{from=home}"}}},
        {"more games init",
         [] { MoreGamesJNI::getInstance()->initJava(); },
         {"MoreGamesJni", "init", "()V", {}}},
        {"request",
         [] {
             // The parameters travel as one Java String array, so Java records three arguments
             // here, the last being [gem, 3], not four.
             JavaCallHelper::getInstance()->invoke({"Shop", "buy", {"gem", "3"}});
         },
         {"AndroidAgent",
          "accpetData",
          "(Ljava/lang/String;Ljava/lang/String;[Ljava/lang/String;)[Ljava/lang/String;",
          {"Shop", "buy", "[gem, 3]"}}},
    };
}

TEST_F(JavaCallsTest, EachGameFacingCallReachesJavaWithItsArgumentsAndSignature) {
    for (const CallCase& row : callCases()) {
        SCOPED_TRACE(row.name);
        // Drops the records of earlier rows, so the size check below counts this row's call alone
        // and also catches a wrapper that calls Java twice.
        StandInScript::clearCalls();
        row.call();
        const auto calls = StandInScript::calls();
        // An ASSERT rather than an EXPECT, because calls[0] must not be read when nothing was
        // recorded.
        ASSERT_EQ(calls.size(), 1u);
        // Comparing text makes a failure readable: the storage permission row becomes
        // "PermissionJNI.requestRuntimePermissions (IJ)V [2, 8388608]".
        EXPECT_EQ(describe(calls[0]), describe(row.expected));
    }
}

// A row of the answer table: javaAnswer is scripted under key, written as class, dot, method, and
// the result of call must then equal nativeAnswer. Every result is turned into text so that one
// table can hold bools, numbers and strings.
struct AnswerCase {
    const char* name;
    const char* key;
    // The Java answer; nullptr for null.
    const char* javaAnswer;
    std::function<std::string()> call;
    std::string nativeAnswer;
};

// Takes bool and, below, float. An int would be ambiguous between the two overloads, which is why
// the asset count row uses std::to_string.
std::string text(bool value) {
    return value ? "true" : "false";
}
// The stream drops trailing zeros, so 150.0f gives "150" and 1.5f gives "1.5", where
// std::to_string would give "150.000000".
std::string text(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The script is not reset between rows, so each null row depends on its answer replacing the one
// that the row before it set for the same key.
TEST_F(JavaCallsTest, JavaAnswersReachTheGame) {
    auto* manager = TVKInternalLibManager::getInstance();
    const std::vector<AnswerCase> rows = {
        {"interstitial shown", "InterstitialAdsJni.show", "true",
         [] { return text(InterstitialAds::getInstance()->show()); }, "true"},
        {"banner height", "BannerAdsJni.getAdViewHeight", "150",
         [] { return text(BannerAds::getInstance()->getHeight()); }, "150"},
        {"asset count", "SystemFunction.listAssetFiles", "12",
         [=] { return std::to_string(manager->listAssetFiles("content/table/cup/icon")); }, "12"},
        {"storage path", "SystemFunction.getSdCardPath", "/storage/emulated/0",
         [=] { return manager->getSDCardPath(); }, "/storage/emulated/0"},
        {"null storage path", "SystemFunction.getSdCardPath", nullptr,
         [=] { return manager->getSDCardPath(); }, ""},
        // The default without Java is true, so false shows the answer came through.
        {"not resumed in app", "SystemFunction.isResumedFromInAppActivity", "false",
         [=] { return text(manager->isResumedInApp()); }, "false"},
        {"density", "SystemFunction.densityScale", "1.5", [=] { return text(manager->densityScale()); },
         "1.5"},
        {"not a tablet", "SystemFunction.isTablet", "false", [=] { return text(manager->isTablet()); },
         "false"},
        {"debug mode", "AnalyticsCenterJni.getDebugMode", "true",
         [] { return text(AnalyticsJNI::getInstance()->getDebugMode()); }, "true"},
        {"button picture", "MoreGamesJni.getButtonImagePath", "/more/button.png",
         [] { return MoreGamesJNI::getInstance()->getButtonImagePath(); }, "/more/button.png"},
        {"null button picture", "MoreGamesJni.getButtonImagePath", nullptr,
         [] { return MoreGamesJNI::getInstance()->getButtonImagePath(); }, ""},
    };
    for (const AnswerCase& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.javaAnswer) {
            StandInScript::answer(row.key, row.javaAnswer);
        } else {
            // Null has its own call because a row's nullptr is not an answer text. Both null rows
            // expect the wrapper to return an empty string.
            StandInScript::answerNull(row.key);
        }
        EXPECT_EQ(row.call(), row.nativeAnswer);
    }
}

TEST_F(JavaCallsTest, StringListAnswersReachTheGame) {
    StandInScript::answerStrings("MoreGamesJni.getIconsPath", {"/i/1.png", "/i/2.png", "/i/3.png"});
    EXPECT_EQ(MoreGamesJNI::getInstance()->getIconsPath(),
              (std::vector<std::string>{"/i/1.png", "/i/2.png", "/i/3.png"}));

    StandInScript::answerStrings("AndroidAgent.accpetData", {"ok", "42"});
    EXPECT_EQ(JavaCallHelper::getInstance()->invoke({"Shop", "buy", {}}).values,
              (std::vector<std::string>{"ok", "42"}));

    // A null array from Java comes back as a list with the single entry kNoAnswer, not as an empty
    // list, so a caller that reads the first value still finds one.
    StandInScript::answerNull("AndroidAgent.accpetData");
    EXPECT_EQ(JavaCallHelper::getInstance()->invoke({"Shop", "buy", {}}).values,
              std::vector<std::string>{JavaCallHelper::kNoAnswer});

    StandInScript::answerStrings("AndroidAgent.setMultipleTouchEnabled", {"done"});
    // A static request names its class in the slash form that JNI lookup uses, while the script's
    // keys have only the last part of that name.
    JavaCallHelper::_JniParams request{"com/common/jni/AndroidAgent", "setMultipleTouchEnabled", {}};
    // The flag is stored as a digit: false reaches Java as the one-element array [0], not as the
    // word false.
    request.insertParameter(false);
    EXPECT_EQ(JavaCallHelper::getInstance()->invokeStatic(request).values, std::vector<std::string>{"done"});
    EXPECT_EQ(StandInScript::callsTo("AndroidAgent", "setMultipleTouchEnabled").back().args,
              std::vector<std::string>{"[0]"});
}

TEST_F(JavaCallsTest, CallsThatNameTheirSourceFileLogItBeforeReachingJava) {
    auto* manager = TVKInternalLibManager::getInstance();
    struct Row {
        std::function<void()> call;
        std::string line;
    };
    const std::vector<Row> rows = {
        {[=] { manager->refreshDCIM("/sd/a.jpg"); }, "SystemFunctionJNI.cpp refreshDCIM"},
        {[=] { manager->listAssetFiles("content/a"); }, "SystemFunctionJNI.cpp listAssetFiles"},
        {[=] { manager->rateUs(); }, "SystemFunctionJNI.cpp rateUs"},
        {[] { RuntimePermissionManager::getInstance()->requestRuntimePermissions(1, 0x800000); },
         "RuntimePermissionJNI.cpp requestRuntimePermissions"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        // A new capture for each row keeps the lines of earlier rows out, so the comparison below
        // demands exactly one bridge line per call.
        engine::LogCapture capture;
        row.call();
        EXPECT_EQ(bridgeLines(capture), std::vector<std::string>{row.line});
    }
}

TEST_F(JavaCallsTest, PrivacyPageLogsTheActivityAnswer) {
    // The native result is only true, so the number Java answered can be seen in the log alone,
    // where it follows the prefix without a space.
    StandInScript::answer("AppActivity.OpenUrl", "7");
    engine::LogCapture capture;
    EXPECT_TRUE(CAndJava::cOpenUrl());
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].tag, "cGetPlatformCode");
    EXPECT_EQ(lines[0].priority, engine::LogPriority::Debug);
    EXPECT_EQ(lines[0].message, "cGetPlatformCode7");
}

TEST_F(JavaCallsTest, OpenUrlOnAClassWithoutItAnswersFalseAndLogsNothingOfItsOwn) {
    // AndroidAgent is found in other tests, so here the method lookup is what fails; the second
    // name is there to fail one step earlier, at the class. The caller must get the same false
    // from both.
    for (const char* className : {"com/common/jni/AndroidAgent", "com/example/NoSuchActivity"}) {
        SCOPED_TRACE(className);
        engine::LogCapture capture;
        EXPECT_FALSE(CAndJava::cOpenUrlOn(className));
        EXPECT_FALSE(capture.contains("cGetPlatformCode"));
        EXPECT_TRUE(bridgeLines(capture).empty());
    }
    // Checked after both passes, so neither failed lookup may have ended in a call to some other
    // Java method.
    EXPECT_TRUE(StandInScript::calls().empty());
}

TEST_F(JavaCallsTest, AStaticRequestForAMissingMethodAnswersNothing) {
    engine::LogCapture capture;
    const auto answer =
        JavaCallHelper::getInstance()->invokeStatic({"com/common/jni/AndroidAgent", "noSuchMethod", {}});
    // A failed static lookup gives an empty list, unlike a null answer to invoke, which arrives as
    // one kNoAnswer entry. Code that reads the first value must check the size here.
    EXPECT_TRUE(answer.values.empty());
    EXPECT_TRUE(capture.contains("Failed to find static method id of noSuchMethod", "TAG_JNI"));
}

// An empty class name names no class: the helper's own static method is not called in its place.
TEST_F(JavaCallsTest, AStaticRequestWithoutAClassNameFails) {
    // With an answer scripted, a call that did reach the helper's method would return "done", so
    // the empty list below shows that it was not reached.
    StandInScript::answerStrings("AndroidAgent.setMultipleTouchEnabled", {"done"});
    engine::LogCapture capture;
    const auto answer = JavaCallHelper::getInstance()->invokeStatic({"", "setMultipleTouchEnabled", {"0"}});
    EXPECT_TRUE(answer.values.empty());
    EXPECT_EQ(capture.count("Failed to find static method id of setMultipleTouchEnabled"), 1);
    // The one request the game can build has no class name either.
    ZQSystemFunction().setMultipleTouchEnabled(true);
    // The count covers the whole capture, so 2 is the failure of the request above plus this one.
    // The wrapper's result is not looked at, which leaves the log to show the failure.
    EXPECT_EQ(capture.count("Failed to find static method id of setMultipleTouchEnabled"), 2);
    EXPECT_TRUE(StandInScript::callsTo("AndroidAgent", "setMultipleTouchEnabled").empty());
}

} // namespace
