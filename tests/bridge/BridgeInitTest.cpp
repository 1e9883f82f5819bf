/*
 * Calls the native init entries directly, the way the JVM would, and checks what the bridges log
 * and which calls still reach Java afterwards. A table pairs seven entries with their messages;
 * the tests feed them a null object, a plain object without the methods, or a probe class lacking
 * some of them. The state an entry leaves behind is then read through game-facing calls and the
 * recorded Java calls. Bridges and VM pointers are static, so an outcome depends on the entry that
 * ran last.
 */
#include "Classes/platform/android/AnalyticsJNI.h"
#include "Classes/platform/android/JNIHelper.h"
#include "Classes/platform/android/JavaCallHelper.h"
#include "Classes/platform/android/SystemFunctionJNI.h"
#include "Classes/platform/android/TVKInternalLibManager.h"
#include "tests/bridge/JavaSideTest.h"

#include <gtest/gtest.h>

#include <jni.h>

#include <string>
#include <vector>

// The native init entries, as the JVM finds them in the game library.
extern "C" {
// JNI finds a native method by its symbol: Java_, then the package and class with underscores for
// dots, then the method name. The jobject as second parameter marks an instance method; a static
// one would get a jclass.
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_BannerAdsJni_nativeInit(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_InterstitialAdsJni_nativeInit(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_analyticscenter_AnalyticsCenterJni_nativeInit(JNIEnv*,
                                                                                             jobject);
JNIEXPORT void JNICALL Java_com_common_android_permission_PermissionJNI_nativeInit(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_system_SystemFunction_nativeInit(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_newsblast_NewsBlast_nativeInit(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_moregame_MoreGamesJni_nativeInit(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_jni_AndroidAgent_nativeInit(JNIEnv*, jobject);
}

namespace {

using InitEntry = void (*)(JNIEnv*, jobject);

struct InitCase {
    const char* name;
    InitEntry entry;
    // Logged for a null object, and for an object without the first method.
    const char* noClassLine;
    const char* firstMethodLine;
};

// Built once on first use and shared by three tests. The messages must match the log word for
// word, and some occur in two rows, so the row name is what tells failures apart. The AndroidAgent
// entry has no row; tests call it by name.
const std::vector<InitCase>& initCases() {
    static const std::vector<InitCase> rows = {
        {"banner", Java_com_common_android_ads_jni_BannerAdsJni_nativeInit,
         "initial JNI BannerAds class Failed!", "JNI get Java method show Failed!"},
        {"interstitial", Java_com_common_android_ads_jni_InterstitialAdsJni_nativeInit,
         "initial JNI InterstitialAds class Failed!", "JNI get Java method show Failed!"},
        {"analytics", Java_com_common_android_analyticscenter_AnalyticsCenterJni_nativeInit,
         "initial JNI Analytics class Failed!", "JNI get Java method sendEvent(String, String) Failed!"},
        {"permissions", Java_com_common_android_permission_PermissionJNI_nativeInit,
         "get PWSystemFunction class Failed!", "get MethodRequestPermissons id Failed!"},
        {"system functions", Java_com_common_android_system_SystemFunction_nativeInit,
         "get SystemFunction class Failed!", "get Method popAlertDialog id Failed!"},
        {"news blast", Java_com_common_android_newsblast_NewsBlast_nativeInit, "get NewsBlast class Failed!",
         "get MethodDoNewBlast id Failed!"},
        {"more games", Java_com_common_android_moregame_MoreGamesJni_nativeInit,
         "get NewsBlast class Failed!", "get Method init Failed!"},
    };
    return rows;
}

class BridgeInitTest : public JavaSideTest {
protected:
    JNIEnv* env() { return sharedHost()->env(); }

    // The entry consumes the local reference it is given, as one from the JVM.
    void init(InitEntry entry, const JavaLocalRef& object) {
        // A new reference for each call lets one object serve every row of a loop, even though the
        // entry uses up what it gets. An empty JavaLocalRef is passed on as null.
        entry(env(), object ? env()->NewLocalRef(object.get()) : nullptr);
    }
};

TEST_F(BridgeInitTest, ANullObjectLeavesTheBridgeWithoutItsJavaSide) {
    for (const InitCase& row : initCases()) {
        SCOPED_TRACE(row.name);
        engine::LogCapture capture;
        init(row.entry, JavaLocalRef());
        EXPECT_EQ(bridgeLines(capture), std::vector<std::string>{row.noClassLine});
    }
    engine::LogCapture capture;
    TVKInternalLibManager::getInstance()->popAlertDialog("after");
    // This message stands for a missing object; an object that was kept but lacks the method gives
    // a different one, as the next test shows.
    EXPECT_EQ(bridgeLines(capture), std::vector<std::string>{"SystemFunctionJNI::popAlertDialog() failed!"});
}

TEST_F(BridgeInitTest, TheLookupStopsAtTheFirstMissingMethod) {
    const JavaLocalRef plain = StandInScript::newObject("java/lang/Object");
    ASSERT_TRUE(plain);
    for (const InitCase& row : initCases()) {
        SCOPED_TRACE(row.name);
        engine::LogCapture capture;
        init(row.entry, plain);
        EXPECT_EQ(bridgeLines(capture), std::vector<std::string>{row.firstMethodLine});
        // A failed GetMethodID leaves a NoSuchMethodError pending, and few JNI functions may be
        // called in that state, so the entry must have cleared it by now.
        EXPECT_FALSE(env()->ExceptionCheck());
    }
    // The object is kept, its method is not.
    engine::LogCapture capture;
    TVKInternalLibManager::getInstance()->popAlertDialog("after");
    EXPECT_EQ(bridgeLines(capture), std::vector<std::string>{"pop error!MethodPopAlertDialog is null"});
}

TEST_F(BridgeInitTest, EveryNativeInitCapturesTheVM) {
    const JavaLocalRef plain = StandInScript::newObject("java/lang/Object");
    for (const InitCase& row : initCases()) {
        SCOPED_TRACE(row.name);
        // Cleared for each row, so a pointer captured by the row before cannot pass the check. The
        // plain object fails the method lookup, which shows that the VM is captured regardless of
        // it.
        JNIHelper::stJavaVM = nullptr;
        init(row.entry, plain);
        EXPECT_EQ(JNIHelper::stJavaVM, sharedHost()->vm());
    }
    JNIHelper::stJavaVM = nullptr;
    init(Java_com_common_jni_AndroidAgent_nativeInit,
         StandInScript::newObject("com/common/jni/AndroidAgent"));
    EXPECT_EQ(JNIHelper::stJavaVM, sharedHost()->vm());
    EXPECT_EQ(JavaCallHelper::stJavaVM, sharedHost()->vm());
}

TEST_F(BridgeInitTest, MethodsBeforeTheMissingOneStillReachJava) {
    engine::LogCapture capture;
    init(Java_com_common_android_system_SystemFunction_nativeInit,
         StandInScript::newObject("com/common/standin/probe/SystemFunctionWithoutListAsset"));
    // The one line places the gap: popAlertDialog and refreshDCIM come earlier in the lookup and
    // work below, while listAssetFiles falls back to 0.
    EXPECT_EQ(bridgeLines(capture), std::vector<std::string>{"get MethodListAsset id Failed!"});

    auto* manager = TVKInternalLibManager::getInstance();
    manager->popAlertDialog("hello");
    manager->refreshDCIM("/sd/a.jpg");
    EXPECT_EQ(manager->listAssetFiles("content/a"), 0);
    // Found after the missing one in the lookup order, so never looked up.
    EXPECT_EQ(manager->getSDCardPath(), "");

    const auto calls = StandInScript::calls();
    // Four calls were made and two arrived. ASSERT rather than EXPECT, since indexing a shorter
    // list below would be undefined.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(describe(calls[0]),
              "SystemFunctionWithoutListAsset.popAlertDialog (Ljava/lang/String;)V [hello]");
    EXPECT_EQ(describe(calls[1]),
              "SystemFunctionWithoutListAsset.refreshDCIM (Ljava/lang/String;)V [/sd/a.jpg]");
}

TEST_F(BridgeInitTest, AMissingTimedEventDoesNotStopTheAnalyticsLookup) {
    engine::LogCapture capture;
    init(Java_com_common_android_analyticscenter_AnalyticsCenterJni_nativeInit,
         StandInScript::newObject("com/common/standin/probe/AnalyticsWithoutTimedEvent"));
    // The second line shows that the lookup went on after the first miss. The extra parentheses
    // keep the preprocessor from splitting the braces at the comma into two macro arguments.
    EXPECT_EQ(bridgeLines(capture), (std::vector<std::string>{
                                        "JNI get Java method sendEvent(String, String, String, long) Failed!",
                                        "JNI get Java method getDebugMode Failed!",
                                    }));
    AnalyticsJNI::getInstance()->setUserProperties("level", "dorel2.0_cover");
    // Three strings and a number ask for the method the probe lacks, so only setUserProperties is
    // recorded.
    AnalyticsJNI::getInstance()->sendEvent("c", "a", "l", 1);
    const auto calls = StandInScript::calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(describe(calls[0]), "AnalyticsWithoutTimedEvent.setUserProperties "
                                  "(Ljava/lang/String;Ljava/lang/String;)V [level, dorel2.0_cover]");
}

TEST_F(BridgeInitTest, TheRequestHelperNeedsItsAnswerMethod) {
    engine::LogCapture capture;
    init(Java_com_common_jni_AndroidAgent_nativeInit, StandInScript::newObject("java/lang/Object"));
    EXPECT_TRUE(capture.contains("get Method acceptData id Failed!", "TAG_JNI"));
    // Unlike the system functions bridge, which keeps an object whose method is missing, the
    // helper ends up without one, and a request gets the same answer as with no object at all.
    EXPECT_FALSE(JavaCallHelper::getInstance()->hasJavaObject());
    EXPECT_EQ(JavaCallHelper::getInstance()->invoke({"a", "b", {}}).values,
              std::vector<std::string>{JavaCallHelper::kNoJavaObject});
}

TEST_F(BridgeInitTest, DestroyEntriesDropTheBridgeUntilTheNextInit) {
    StandInScript::fire("SystemFunction.nativeDestroy");
    StandInScript::fire("NewsBlast.nativeDestroy");
    StandInScript::fire("AndroidAgent.nativeDestroy");
    engine::LogCapture capture;
    TVKInternalLibManager::getInstance()->rateUs();
    TVKInternalLibManager::getInstance()->doNewsBlast();
    EXPECT_EQ(bridgeLines(capture), (std::vector<std::string>{"SystemFunctionJNI::rateUs() failed!",
                                                              "NewBlastJNI::doNewsBlast() failed!"}));
    EXPECT_EQ(JavaCallHelper::stJavaVM, nullptr);
    EXPECT_EQ(JavaCallHelper::getInstance()->invoke({"a", "b", {}}).values,
              std::vector<std::string>{JavaCallHelper::kNoJavaObject});
    EXPECT_TRUE(StandInScript::calls().empty());

    // The reset puts the Java side back, after which the call that failed above goes through
    // exactly once.
    ASSERT_TRUE(StandInScript::reset());
    TVKInternalLibManager::getInstance()->rateUs();
    EXPECT_EQ(StandInScript::callsTo("SystemFunction", "rateUs").size(), 1u);
}

} // namespace
