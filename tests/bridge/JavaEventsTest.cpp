/*
 * Fires the native callbacks that Java would call and checks what the game hears, when, and on
 * which thread. A fired event waits in MainThreadQueue until drain runs; for the ads, the slot
 * callback then hears it first and the delegate second. JavaEventsTest wires both kinds of
 * listener into one Heard log, so their order shows. PermissionAnswerTest uses the permission
 * result slot alone and also compares the lines logged. Listeners are looked up at delivery, so
 * one that ends between fire and drain hears nothing.
 */
#include "Classes/platform/android/BannerAds.h"
#include "Classes/platform/android/BannerAdsDelegate.h"
#include "Classes/platform/android/InterstitialAds.h"
#include "Classes/platform/android/InterstitialAdsDelegate.h"
#include "Classes/platform/android/MoreGamesJNI.h"
#include "Classes/platform/android/RuntimePermissionManager.h"
#include "Classes/platform/android/TVKInternalLibManager.h"
#include "Classes/platform/android/TVKNetworkDelegate.h"
#include "engine/base/MainThreadQueue.h"
#include "tests/bridge/JavaSideTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::MainThreadQueue;

// What reached the game, in order, and on which thread.
struct Heard {
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;

    // Pushes to both lists, so entry i of threads is the thread that delivered entry i of events.
    void add(std::string event) {
        events.push_back(std::move(event));
        threads.push_back(std::this_thread::get_id());
    }
};

// Writes each banner callback into the shared log with the prefix "delegate", which tells it apart
// from the "slot" entries for the same event. It holds only a reference, so the Heard must outlive
// it.
class RecordingBannerDelegate : public BannerAdsDelegate {
public:
    explicit RecordingBannerDelegate(Heard& heard) : heard_(heard) {}
    void onBannerLoaded() override { heard_.add("delegate loaded"); }
    void onBannerLoadFailed(const std::string& message) override { heard_.add("delegate failed " + message); }
    void onBannerClicked() override { heard_.add("delegate clicked"); }
    void onBannerExpanded() override { heard_.add("delegate expanded"); }
    void onBannerCollapsed() override { heard_.add("delegate collapsed"); }

private:
    Heard& heard_;
};

// The interstitial counterpart, with the same texts, so that both ad types can share one table of
// expected entries.
class RecordingInterstitialDelegate : public InterstitialAdsDelegate {
public:
    explicit RecordingInterstitialDelegate(Heard& heard) : heard_(heard) {}
    void onInterstitialLoaded() override { heard_.add("delegate loaded"); }
    void onInterstitialLoadFailed(const std::string& message) override {
        heard_.add("delegate failed " + message);
    }
    void onInterstitialClicked() override { heard_.add("delegate clicked"); }
    void onInterstitialExpanded() override { heard_.add("delegate expanded"); }
    void onInterstitialCollapsed() override { heard_.add("delegate collapsed"); }

private:
    Heard& heard_;
};

// Turns the flag into two different texts, so a test sees the value that arrived and not only that
// a notice came.
class RecordingNetworkDelegate : public TVKNetworkDelegate {
public:
    explicit RecordingNetworkDelegate(Heard& heard) : heard_(heard) {}
    void onNetworkReady(bool ready) override { heard_.add(ready ? "network ready" : "network not ready"); }

private:
    Heard& heard_;
};

// Connects eleven slot callbacks, five for each ad type and one for the downloaded icons, and sets
// three delegates. All of them write to heard_, so a test reads one list whatever it fires.
class JavaEventsTest : public JavaSideTest {
protected:
    void SetUp() override {
        // Comes first so that the script is reset and the queue is empty before any listener is
        // attached.
        JavaSideTest::SetUp();
        auto* banner = BannerAds::getInstance();
        // The returned connection has to be stored: if it were dropped here, the callback would be
        // cleared at once and the slot would stay silent.
        connections_.push_back(banner->onLoaded.connect([this] { heard_.add("slot loaded"); }));
        connections_.push_back(banner->onLoadFailed.connect(
            [this](const std::string& message) { heard_.add("slot failed " + message); }));
        connections_.push_back(banner->onClicked.connect([this] { heard_.add("slot clicked"); }));
        connections_.push_back(banner->onExpanded.connect([this] { heard_.add("slot expanded"); }));
        connections_.push_back(banner->onCollapsed.connect([this] { heard_.add("slot collapsed"); }));
        auto* interstitial = InterstitialAds::getInstance();
        connections_.push_back(interstitial->onLoaded.connect([this] { heard_.add("slot loaded"); }));
        connections_.push_back(interstitial->onLoadFailed.connect(
            [this](const std::string& message) { heard_.add("slot failed " + message); }));
        connections_.push_back(interstitial->onClicked.connect([this] { heard_.add("slot clicked"); }));
        connections_.push_back(interstitial->onExpanded.connect([this] { heard_.add("slot expanded"); }));
        connections_.push_back(interstitial->onCollapsed.connect([this] { heard_.add("slot collapsed"); }));
        connections_.push_back(MoreGamesJNI::getInstance()->onDownloadImagesFinished.connect(
            [this] { heard_.add("icons downloaded"); }));
        // The singletons are given plain addresses of fixture members. Those members go away with
        // each test, so every SetUp has to set the delegates again.
        banner->setDelegate(&bannerDelegate_);
        interstitial->setDelegate(&interstitialDelegate_);
        TVKInternalLibManager::getInstance()->setNetworkDelegate(&networkDelegate_);
    }

    // Declared before the members that refer to it. Members are destroyed in reverse order, so the
    // delegates and then the connections go while the log still exists.
    Heard heard_;
    // Owns the slot callbacks, which capture this; destroying the vector with the fixture takes
    // them out of the singletons' slots.
    std::vector<CallbackConnection> connections_;
    RecordingBannerDelegate bannerDelegate_{heard_};
    RecordingInterstitialDelegate interstitialDelegate_{heard_};
    RecordingNetworkDelegate networkDelegate_{heard_};
};

// One Java event with its arguments as text, and the complete log it must produce, in order.
struct EventCase {
    const char* event;
    std::vector<std::string> args;
    std::vector<std::string> heard;
};

TEST_F(JavaEventsTest, EventsFromAJavaThreadReachTheGameOnTheMainThreadAtTheNextDrain) {
    const std::vector<EventCase> rows = {
        {"BannerAdsJni.nativeOnBannerLoaded", {}, {"slot loaded", "delegate loaded"}},
        {"BannerAdsJni.nativeOnBannerFailed",
         {"no fill"},
         {"slot failed no fill", "delegate failed no fill"}},
        {"BannerAdsJni.nativeOnBannerClicked", {}, {"slot clicked", "delegate clicked"}},
        {"BannerAdsJni.nativeOnBannerExpanded", {}, {"slot expanded", "delegate expanded"}},
        {"BannerAdsJni.nativeOnBannerCollapsed", {}, {"slot collapsed", "delegate collapsed"}},
        {"InterstitialAdsJni.nativeOnInterstitialLoaded", {}, {"slot loaded", "delegate loaded"}},
        {"InterstitialAdsJni.nativeOnInterstitialFailed",
         {"timeout"},
         {"slot failed timeout", "delegate failed timeout"}},
        {"InterstitialAdsJni.nativeOnInterstitialClicked", {}, {"slot clicked", "delegate clicked"}},
        {"InterstitialAdsJni.nativeOnInterstitialExpanded", {}, {"slot expanded", "delegate expanded"}},
        {"InterstitialAdsJni.nativeOnInterstitialCollapsed", {}, {"slot collapsed", "delegate collapsed"}},
        {"MoreGamesJni.nativeMoreGamesIconDownloaded", {}, {"icons downloaded"}},
    };
    StandInScript::answer("SystemFunction.isNetworkIsReady", "true");
    const auto mainThread = std::this_thread::get_id();
    for (const EventCase& row : rows) {
        SCOPED_TRACE(row.event);
        // Empties both lists, so the comparison and the thread check see this row's entries alone.
        heard_ = {};
        // The event comes from a thread other than the test's. The drain that follows relies on
        // the event being queued by the time fire returns.
        StandInScript::fire(row.event, row.args, StandInScript::EventThread::Worker);
        EXPECT_TRUE(heard_.events.empty()) << "delivered before the drain";
        MainThreadQueue::instance().drain();
        EXPECT_EQ(heard_.events, row.heard);
        for (const auto& thread : heard_.threads) {
            EXPECT_EQ(thread, mainThread);
        }
        // A delivered event must have left the queue: after nativeOnBannerLoaded the list must
        // stay at two entries, not grow to four.
        MainThreadQueue::instance().drain();
        EXPECT_EQ(heard_.events.size(), row.heard.size()) << "delivered twice";
    }
}

TEST_F(JavaEventsTest, TheNetworkNoticeAsksJavaWhetherTheNetworkIsReady) {
    StandInScript::answer("SystemFunction.isNetworkIsReady", "false");
    // The notice carries no arguments, so the "not ready" that the delegate hears can only come
    // from the native side asking Java, here answered with false.
    StandInScript::fire("SystemFunction.nativeNotifyNetworkIsReady", {}, StandInScript::EventThread::Worker);
    MainThreadQueue::instance().drain();
    EXPECT_EQ(heard_.events, std::vector<std::string>{"network not ready"});
    EXPECT_EQ(StandInScript::callsTo("SystemFunction", "isNetworkIsReady").size(), 1u);
}

TEST_F(JavaEventsTest, AnEventFiredOnTheMainThreadAlsoWaitsForTheDrain) {
    // With no thread named, the event fires on the main thread. It is still queued, so game code
    // does not run inside the call from Java.
    StandInScript::fire("BannerAdsJni.nativeOnBannerLoaded");
    EXPECT_TRUE(heard_.events.empty());
    MainThreadQueue::instance().drain();
    EXPECT_EQ(heard_.events, (std::vector<std::string>{"slot loaded", "delegate loaded"}));
}

TEST_F(JavaEventsTest, ADelegateThatIsGoneHearsNothing) {
    auto delegate = std::make_unique<RecordingBannerDelegate>(heard_);
    // Takes the place of the fixture's own delegate, which would otherwise hear the click and add
    // an entry.
    BannerAds::getInstance()->setDelegate(delegate.get());
    StandInScript::fire("BannerAdsJni.nativeOnBannerClicked", {}, StandInScript::EventThread::Worker);
    // The event is already queued when the delegate dies. Had the pointer been taken at firing
    // time, the drain would call a destroyed object.
    delegate.reset();
    MainThreadQueue::instance().drain();
    EXPECT_EQ(heard_.events, std::vector<std::string>{"slot clicked"});
    // Destroying the delegate is enough to clear it from the singleton; the test does not call
    // setDelegate again.
    EXPECT_EQ(BannerAds::getInstance()->getDelegate(), nullptr);
}

// Built on JavaSideTest directly, so no ad or network listeners are wired. The strings are the
// bridge lines of one answer, in the order they are logged.
class PermissionAnswerTest : public JavaSideTest {
protected:
    static constexpr const char* kEntered =
        "----->Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted";
    static constexpr const char* kCxx =
        "----->Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted,C++11";
    // Logged only when a callback is there to be told; an answer that finds the slot empty stops
    // after the first two lines.
    static constexpr const char* kNotify =
        "----->Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted,notify to callback";
};

TEST_F(PermissionAnswerTest, TheAnswerReachesItsCallbackOnceOnTheMainThread) {
    std::vector<std::pair<int, bool>> answers;
    std::vector<std::thread::id> threads;
    auto connection =
        RuntimePermissionManager::getInstance()->resultCallback.connect([&](int code, bool granted) {
            answers.emplace_back(code, granted);
            threads.push_back(std::this_thread::get_id());
        });
    // The tests below fire an answer with no request before it, so delivery does not depend on a
    // request having been made.
    RuntimePermissionManager::getInstance()->requestRuntimePermissions(2, 0x800000);
    // Starts after the request, which logs a bridge line of its own that would otherwise come
    // first in the comparison.
    engine::LogCapture capture;
    StandInScript::fire("PermissionJNI.nativeNotifyGranted", {"2", "true"},
                        StandInScript::EventThread::Worker);
    EXPECT_TRUE(answers.empty());
    MainThreadQueue::instance().drain();
    // The second drain would add a second pair to answers if the first had left the event queued.
    MainThreadQueue::instance().drain();
    EXPECT_EQ(answers, (std::vector<std::pair<int, bool>>{{2, true}}));
    EXPECT_EQ(threads, std::vector<std::thread::id>{std::this_thread::get_id()});
    EXPECT_EQ(bridgeLines(capture), (std::vector<std::string>{kEntered, kCxx, kNotify}));
}

TEST_F(PermissionAnswerTest, ARefusalReachesTheCallbackAsRefused) {
    std::vector<std::pair<int, bool>> answers;
    auto connection = RuntimePermissionManager::getInstance()->resultCallback.connect(
        [&](int code, bool granted) { answers.emplace_back(code, granted); });
    StandInScript::fire("PermissionJNI.nativeNotifyGranted", {"3", "false"});
    MainThreadQueue::instance().drain();
    EXPECT_EQ(answers, (std::vector<std::pair<int, bool>>{{3, false}}));
}

TEST_F(PermissionAnswerTest, WithoutACallbackTheAnswerIsOnlyLogged) {
    // The singleton outlives each test, so a callback left in the slot by earlier code has to be
    // removed first.
    RuntimePermissionManager::getInstance()->resultCallback.reset();
    engine::LogCapture capture;
    StandInScript::fire("PermissionJNI.nativeNotifyGranted", {"2", "true"});
    MainThreadQueue::instance().drain();
    EXPECT_EQ(bridgeLines(capture), (std::vector<std::string>{kEntered, kCxx}));
}

TEST_F(PermissionAnswerTest, AnAnswerArrivingAfterItsOwnerIsGoneCallsNothing) {
    int answers = 0;
    // Held by pointer so that the test can end the connection at a chosen moment, after the answer
    // is queued and before it is delivered.
    auto connection = std::make_unique<CallbackConnection>(
        RuntimePermissionManager::getInstance()->resultCallback.connect([&](int, bool) { ++answers; }));
    StandInScript::fire("PermissionJNI.nativeNotifyGranted", {"1", "true"},
                        StandInScript::EventThread::Worker);
    connection.reset();
    MainThreadQueue::instance().drain();
    EXPECT_EQ(answers, 0);
}

TEST_F(PermissionAnswerTest, ACallbackMayClearItsOwnSlotWhileItRuns) {
    auto& slot = RuntimePermissionManager::getInstance()->resultCallback;
    auto witness = std::make_shared<int>(0);
    // witness is captured by value, so the increment after the reset reads a pointer kept inside
    // the closure that was just removed from the slot.
    slot.set([&slot, witness](int, bool) {
        slot.reset();
        ++*witness; // the closure must still be alive here
    });
    StandInScript::fire("PermissionJNI.nativeNotifyGranted", {"2", "true"});
    // Both answers are queued before the drain. The first clears the slot, so the second finds no
    // callback and the count stays at 1.
    StandInScript::fire("PermissionJNI.nativeNotifyGranted", {"2", "true"});
    MainThreadQueue::instance().drain();
    EXPECT_EQ(*witness, 1);
    EXPECT_FALSE(slot);
}

} // namespace
