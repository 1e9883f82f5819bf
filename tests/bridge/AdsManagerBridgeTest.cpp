#include "Classes/platform/android/AdsManager.h"
#include "Classes/platform/android/AdsManagerDelegate.h"
#include "Classes/platform/android/BannerAds.h"
#include "Classes/platform/android/InterstitialAds.h"
#include "engine/base/MainThreadQueue.h"
#include "tests/bridge/JavaSideTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::MainThreadQueue;

// What reached the game, in order, and on which thread.
struct Journal {
    std::vector<std::string> entries;
    // Runs parallel to entries: the thread at an index is the one that delivered the entry at that
    // index.
    std::vector<std::thread::id> threads;

    // An entry is who, what and the type's number, as in slot loaded 2720. In the rows below 2720
    // is the banner and 2722 the interstitial.
    void add(const std::string& who, const std::string& what, ADS_TYPE type) {
        entries.push_back(who + " " + what + " " + std::to_string(type));
        threads.push_back(std::this_thread::get_id());
    }
};

// Writes every callback into the journal under the name listener, which tells it from the slots'
// entries. It holds only a reference, so the journal must outlive it.
class RecordingListener : public AdsManagerDelegate {
public:
    explicit RecordingListener(Journal& journal) : journal_(journal) {}
    void onAdsLoaded(ADS_TYPE type) override { journal_.add("listener", "loaded", type); }
    void onAdsLoadFailed(const std::string& message, ADS_TYPE type) override {
        // The message goes between the event and the type: no fill on a banner reads listener
        // failed no fill 2720.
        journal_.add("listener", "failed " + message, type);
    }
    void onAdsClicked(ADS_TYPE type) override { journal_.add("listener", "clicked", type); }
    void onAdsExpanded(ADS_TYPE type) override { journal_.add("listener", "expanded", type); }
    void onAdsCollapsed(ADS_TYPE type) override { journal_.add("listener", "collapsed", type); }

private:
    Journal& journal_;
};

// The ads manager in front of the real Java banner and interstitial stand-ins.
class AdsManagerBridgeTest : public JavaSideTest {
protected:
    void SetUp() override {
        JavaSideTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function. Without this check
        // the lines below would go on without a working Java side.
        ASSERT_FALSE(HasFatalFailure());
        // Other tests in this process tie their own handlers to the ad bridges and let go of them
        // at their end, which leaves a manager made earlier deaf; each test here gets a manager as
        // a new run makes it. The old one stays alive (its destructor is private).
        retired().push_back(AdsManager::replaceInstance(nullptr));
        // The slots write to the same journal as the listener, under the name slot, so a test can
        // see which of the two was told first.
        ads()->adsLoaded.set([this](ADS_TYPE type) { journal_.add("slot", "loaded", type); });
        ads()->adsLoadFailed.set(
            [this](std::string message, ADS_TYPE type) { journal_.add("slot", "failed " + message, type); });
        ads()->adsClicked.set([this](ADS_TYPE type) { journal_.add("slot", "clicked", type); });
        ads()->adsExpanded.set([this](ADS_TYPE type) { journal_.add("slot", "expanded", type); });
        ads()->adsCollapsed.set([this](ADS_TYPE type) { journal_.add("slot", "collapsed", type); });
        ads()->setListener(&listener_);
    }
    // The slots hold lambdas that capture this fixture, and the listener is one of its members.
    // Managers outlive the test, so both must be let go here, or a later event would reach a
    // destroyed object.
    void TearDown() override {
        ads()->setListener(nullptr);
        ads()->adsLoaded.reset();
        ads()->adsLoadFailed.reset();
        ads()->adsClicked.reset();
        ads()->adsExpanded.reset();
        ads()->adsCollapsed.reset();
        JavaSideTest::TearDown();
    }

    // Asks for the instance on each call instead of keeping a pointer, because SetUp replaces it.
    static AdsManager* ads() { return AdsManager::getInstance(); }
    // Lives as long as the process and is shared by all tests of this fixture, so the replaced
    // managers stay reachable.
    static std::vector<AdsManager*>& retired() {
        static std::vector<AdsManager*> managers;
        return managers;
    }

    // Declared before the listener, which takes a reference to it: members are built in this order
    // and destroyed in reverse.
    Journal journal_;
    RecordingListener listener_{journal_};
};

// One manager command and the Java calls it must cause. An empty list means that nothing may reach
// Java.
struct CommandCase {
    const char* name;
    // Runs inside the test, after SetUp, so the manager it asks for is the new one.
    std::function<void()> command;
    // Every call the stand-ins received, as JavaSideTest::describe writes it.
    std::vector<std::string> calls;
};

// Each expected call is written as class and method, JNI signature and arguments: (I)V takes an
// int and returns nothing, and the brackets hold the value passed. The last three rows check that
// types the manager does not handle for that command cause no call at all.
TEST_F(AdsManagerBridgeTest, BannerCommandsReachTheJavaBannerWithTheirArguments) {
    const std::vector<CommandCase> rows = {
        {"normal layout",
         [] { ads()->setLayoutBanner(kBannerLayoutNormal); },
         {"BannerAdsJni.setLayout (I)V [161]"}},
        {"layout away",
         [] { ads()->setLayoutBanner(kBannerLayoutAway); },
         {"BannerAdsJni.setLayout (I)V [167]"}},
        {"show", [] { ads()->showAds(kAdsBanner); }, {"BannerAdsJni.show ()V []"}},
        {"remove", [] { ads()->removeAds(kAdsBanner); }, {"BannerAdsJni.remove ()V []"}},
        // Only the banner can be removed, and a rewarded ad is not shown by this manager.
        {"remove an interstitial", [] { ads()->removeAds(kAdsInterstitial); }, {}},
        {"remove a rewarded ad", [] { ads()->removeAds(kAdsRewarded); }, {}},
        {"show a rewarded ad", [] { ads()->showAds(kAdsRewarded); }, {}},
    };
    for (const CommandCase& row : rows) {
        SCOPED_TRACE(row.name);
        // All rows share one fixture, so the calls of the row before have to go first.
        StandInScript::clearCalls();
        row.command();
        std::vector<std::string> calls;
        for (const JavaCallRecord& call : StandInScript::calls()) {
            calls.push_back(describe(call));
        }
        // Compares the whole list, so a surplus call or a wrong order fails as well as a missing
        // one.
        EXPECT_EQ(calls, row.calls);
    }
}

// Removing an interstitial must leave the banner marked as shown; only removing the banner clears
// the mark. The counts at the end show that the ignored removal did not reach Java: two removeAds
// calls, one recorded remove.
TEST_F(AdsManagerBridgeTest, TheBannerStateFollowsShowAndRemove) {
    ads()->showAds(kAdsBanner);
    EXPECT_TRUE(ads()->isBannerShown());
    ads()->removeAds(kAdsInterstitial);
    EXPECT_TRUE(ads()->isBannerShown());
    ads()->removeAds(kAdsBanner);
    EXPECT_FALSE(ads()->isBannerShown());
    EXPECT_EQ(StandInScript::callsTo("BannerAdsJni", "show").size(), 1u);
    EXPECT_EQ(StandInScript::callsTo("BannerAdsJni", "remove").size(), 1u);
}

// One showAds call: the scripted Java answer, the result expected from the manager and how often
// each Java class must have been asked.
struct ShowCase {
    const char* name;
    ADS_TYPE type;
    // What InterstitialAdsJni.show answers: "true", "false", "" for no answer, "throw" for an exception.
    const char* javaAnswer;
    // The answer expected from showAds itself.
    bool shown;
    // The expected number of show calls on each Java class, which proves that only the one for the
    // type was asked.
    size_t interstitialShows;
    size_t bannerShows;
};

// For an interstitial only a true from Java counts as shown: false, no answer and an exception all
// come back as false, each after exactly one call. The banner row scripts a false for the
// interstitial and still expects true, with one banner call and none to the interstitial. A
// rewarded ad gets false and no call.
TEST_F(AdsManagerBridgeTest, ShowAdsAnswersWhatTheJavaInterstitialSays) {
    const std::vector<ShowCase> rows = {
        {"interstitial shown", kAdsInterstitial, "true", true, 1, 0},
        {"interstitial not ready", kAdsInterstitial, "false", false, 1, 0},
        {"no answer", kAdsInterstitial, "", false, 1, 0},
        {"Java throws", kAdsInterstitial, "throw", false, 1, 0},
        // The banner is shown without asking, whatever the interstitial would say.
        {"banner", kAdsBanner, "false", true, 0, 1},
        {"rewarded", kAdsRewarded, "true", false, 0, 0},
    };
    for (const ShowCase& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row needs a clean start: the no answer row must not find the false scripted by the
        // row before it, and the call counts are per row.
        ASSERT_TRUE(StandInScript::reset());
        const std::string answer = row.javaAnswer;
        if (answer == "throw") {
            // An empty answer takes neither branch, so nothing is scripted for show.
            StandInScript::throwFrom("InterstitialAdsJni.show", "no activity");
        } else if (!answer.empty()) {
            StandInScript::answer("InterstitialAdsJni.show", answer);
        }
        EXPECT_EQ(ads()->showAds(row.type), row.shown);
        const auto shows = StandInScript::callsTo("InterstitialAdsJni", "show");
        ASSERT_EQ(shows.size(), row.interstitialShows);
        for (const JavaCallRecord& call : shows) {
            // No arguments and a boolean result, which is where the manager's answer for an
            // interstitial comes from.
            EXPECT_EQ(call.signature, "()Z");
        }
        EXPECT_EQ(StandInScript::callsTo("BannerAdsJni", "show").size(), row.bannerShows);
    }
}

// A native method as Java would call it, the strings passed to it and the complete journal
// expected after one drain.
struct EventCase {
    const char* event;
    std::vector<std::string> args;
    std::vector<std::string> heard;
};

// Each event is followed from the worker thread to the game. A banner failure with no fill must
// leave nothing in the journal at first, and after the drain exactly two entries: slot failed no
// fill 2720, then listener failed no fill 2720. The interstitial events do the same with 2722.
TEST_F(AdsManagerBridgeTest, JavaAdEventsReachTheSlotsThenTheListenerOnTheMainThreadAfterADrain) {
    const std::vector<EventCase> rows = {
        {"BannerAdsJni.nativeOnBannerLoaded", {}, {"slot loaded 2720", "listener loaded 2720"}},
        {"BannerAdsJni.nativeOnBannerFailed",
         {"no fill"},
         {"slot failed no fill 2720", "listener failed no fill 2720"}},
        {"BannerAdsJni.nativeOnBannerClicked", {}, {"slot clicked 2720", "listener clicked 2720"}},
        {"BannerAdsJni.nativeOnBannerExpanded", {}, {"slot expanded 2720", "listener expanded 2720"}},
        {"BannerAdsJni.nativeOnBannerCollapsed", {}, {"slot collapsed 2720", "listener collapsed 2720"}},
        {"InterstitialAdsJni.nativeOnInterstitialLoaded", {}, {"slot loaded 2722", "listener loaded 2722"}},
        {"InterstitialAdsJni.nativeOnInterstitialFailed",
         {"network down"},
         {"slot failed network down 2722", "listener failed network down 2722"}},
        {"InterstitialAdsJni.nativeOnInterstitialClicked",
         {},
         {"slot clicked 2722", "listener clicked 2722"}},
        {"InterstitialAdsJni.nativeOnInterstitialExpanded",
         {},
         {"slot expanded 2722", "listener expanded 2722"}},
        {"InterstitialAdsJni.nativeOnInterstitialCollapsed",
         {},
         {"slot collapsed 2722", "listener collapsed 2722"}},
    };
    // The drain below runs in the test's own thread, so that is the thread on which every entry
    // must have been written.
    const auto mainThread = std::this_thread::get_id();
    for (const EventCase& row : rows) {
        SCOPED_TRACE(row.event);
        // Empties entries and threads together, so each row is judged by itself.
        journal_ = {};
        StandInScript::fire(row.event, row.args, StandInScript::EventThread::Worker);
        EXPECT_TRUE(journal_.entries.empty()) << "delivered before the drain";
        MainThreadQueue::instance().drain();
        EXPECT_EQ(journal_.entries, row.heard);
        for (const auto& thread : journal_.threads) {
            EXPECT_EQ(thread, mainThread);
        }
        // A second drain must find nothing left, so the number of entries stays the same.
        MainThreadQueue::instance().drain();
        EXPECT_EQ(journal_.entries.size(), row.heard.size()) << "delivered twice";
    }
}

// The count moves only when the queue is drained: two expanded interstitials and one expanded
// banner give before + 2, and one collapsed interstitial then leaves before + 1. The collapsed
// banner takes nothing away.
TEST_F(AdsManagerBridgeTest, OpenInterstitialsAreCountedFromJavaEventsInTheirOrder) {
    // The test compares with this starting value, so it does not depend on the count being zero.
    const int before = ads()->getFullScreenCount();
    StandInScript::fire("InterstitialAdsJni.nativeOnInterstitialExpanded", {},
                        StandInScript::EventThread::Worker);
    StandInScript::fire("InterstitialAdsJni.nativeOnInterstitialExpanded", {},
                        StandInScript::EventThread::Worker);
    // Banner events never count as a full-screen ad.
    StandInScript::fire("BannerAdsJni.nativeOnBannerExpanded", {}, StandInScript::EventThread::Worker);
    // The three events are still waiting in the queue here.
    EXPECT_EQ(ads()->getFullScreenCount(), before);
    MainThreadQueue::instance().drain();
    EXPECT_EQ(ads()->getFullScreenCount(), before + 2);
    StandInScript::fire("InterstitialAdsJni.nativeOnInterstitialCollapsed", {},
                        StandInScript::EventThread::Worker);
    StandInScript::fire("BannerAdsJni.nativeOnBannerCollapsed", {}, StandInScript::EventThread::Worker);
    MainThreadQueue::instance().drain();
    EXPECT_EQ(ads()->getFullScreenCount(), before + 1);
    // Banner and interstitial events come out in the order they were fired, across both Java
    // classes, with the slot ahead of the listener each time.
    EXPECT_EQ(journal_.entries, (std::vector<std::string>{"slot expanded 2722", "listener expanded 2722",
                                                          "slot expanded 2722", "listener expanded 2722",
                                                          "slot expanded 2720", "listener expanded 2720",
                                                          "slot collapsed 2722", "listener collapsed 2722",
                                                          "slot collapsed 2720", "listener collapsed 2720"}));
}

// A listener may be destroyed while an event meant for it still waits in the queue. Delivery must
// then skip it, without following a pointer to the dead object, and still reach the slots.
TEST_F(AdsManagerBridgeTest, AListenerGoneBeforeTheDrainHearsNothingButTheSlotsStillDo) {
    // Takes away the fixture's listener, so that an entry from a listener could only come from the
    // short-lived one.
    ads()->setListener(nullptr);
    {
        RecordingListener passing(journal_);
        ads()->setListener(&passing);
        // Queued while the listener is still alive; the block ends, and the listener with it,
        // before the drain.
        StandInScript::fire("BannerAdsJni.nativeOnBannerFailed", {"timeout"},
                            StandInScript::EventThread::Worker);
    }
    // No call here takes the listener away, so the test requires that its destruction alone makes
    // the manager forget it.
    EXPECT_EQ(ads()->getListener(), nullptr);
    MainThreadQueue::instance().drain();
    // One entry, from the slot: the event itself was not lost with the listener.
    EXPECT_EQ(journal_.entries, std::vector<std::string>{"slot failed timeout 2720"});
}

} // namespace
