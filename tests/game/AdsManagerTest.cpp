/*
 * Checks that ad requests made through AdsManager reach the right Java bridge, and that ad events
 * fired from the Java side come back to the slots and the listener. Slots and listener write into
 * one shared journal, so a test can compare the order between the two receivers as well as the
 * entries. Fired events wait for the next frame, so a test fires them, runs frames(1) and then
 * looks. The manager is a singleton that outlives each test, so whatever a test hangs on it has to
 * be taken off again.
 */
#include "GameCoreFixture.h"

#include "Classes/platform/android/AdsManager.h"
#include "Classes/platform/android/AdsManagerDelegate.h"
#include "Classes/platform/android/BannerController.h"

#include <gtest/gtest.h>

using namespace engine;
using gametest::GameCoreFixture;

namespace {

class RecordingListener : public AdsManagerDelegate {
public:
    // The journal is borrowed, not owned, and has to outlive the listener.
    explicit RecordingListener(std::vector<std::string>* journal) : journal_(journal) {}
    void onAdsLoaded(ADS_TYPE type) override { note("loaded", type); }
    void onAdsLoadFailed(const std::string& message, ADS_TYPE type) override {
        note("failed " + message, type);
    }
    void onAdsClicked(ADS_TYPE type) override { note("clicked", type); }
    void onAdsExpanded(ADS_TYPE type) override { note("expanded", type); }
    void onAdsCollapsed(ADS_TYPE type) override { note("collapsed", type); }

private:
    // The type is written as its number, so a banner load reads "listener loaded 2720".
    void note(const std::string& what, ADS_TYPE type) {
        journal_->push_back("listener " + what + " " + std::to_string(type));
    }
    std::vector<std::string>* journal_;
};

class AdsManagerTest : public GameCoreFixture {
protected:
    // The slots are emptied before the base class tears down: the lambdas set by fillSlots capture
    // this fixture, and the singleton would otherwise keep calling into a destroyed object.
    void TearDown() override {
        ads()->adsLoaded.reset();
        ads()->adsLoadFailed.reset();
        ads()->adsClicked.reset();
        ads()->adsExpanded.reset();
        ads()->adsCollapsed.reset();
        ads()->setListener(nullptr);
        GameCoreFixture::TearDown();
    }
    static AdsManager* ads() { return AdsManager::getInstance(); }
    // Entries have the same form as the listener's, with "slot" in front, so one expected list can
    // hold both.
    void fillSlots() {
        ads()->adsLoaded.set([this](ADS_TYPE type) { note("loaded", type); });
        ads()->adsLoadFailed.set(
            [this](std::string message, ADS_TYPE type) { note("failed " + message, type); });
        ads()->adsClicked.set([this](ADS_TYPE type) { note("clicked", type); });
        ads()->adsExpanded.set([this](ADS_TYPE type) { note("expanded", type); });
        ads()->adsCollapsed.set([this](ADS_TYPE type) { note("collapsed", type); });
    }
    void note(const std::string& what, ADS_TYPE type) {
        journal.push_back("slot " + what + " " + std::to_string(type));
    }
    std::size_t javaCalls(const char* className, const char* method) {
        return java->callsTo(className, method).size();
    }
};

// One row of the table: javaAnswer is what the faked interstitial bridge returns, shown is what
// showAds must return, and the last two are the expected call counts on each bridge.
struct ShowCase {
    ADS_TYPE type;
    bool javaAnswer;
    bool shown;
    std::size_t bannerShows;
    std::size_t interstitialShows;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShowCase.
void PrintTo(const ShowCase& c, std::ostream* os) {
    *os << "type " << c.type << ", Java answers " << c.javaAnswer;
}

class ShowAdsTest : public AdsManagerTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowAdsTest, EachTypeGoesToItsBridge) {
    const ShowCase& c = GetParam();
    // The answer is set in every row, also where that bridge must stay untouched. The rewarded row
    // answers true and still expects false with no call on either bridge.
    java->answer("InterstitialAdsJni.show", c.javaAnswer);
    EXPECT_EQ(ads()->showAds(c.type), c.shown);
    EXPECT_EQ(javaCalls("BannerAdsJni", "show"), c.bannerShows);
    EXPECT_EQ(javaCalls("InterstitialAdsJni", "show"), c.interstitialShows);
}

INSTANTIATE_TEST_SUITE_P(Types, ShowAdsTest,
                         ::testing::Values(
                             // The banner always answers true, whatever the Java side does.
                             ShowCase{kAdsBanner, false, true, 1, 0},
                             ShowCase{kAdsInterstitial, true, true, 0, 1},
                             ShowCase{kAdsInterstitial, false, false, 0, 1},
                             ShowCase{kAdsRewarded, true, false, 0, 0}));

TEST_F(AdsManagerTest, OnlyTheBannerIsRemovedAndItsStateFollows) {
    ads()->showAds(kAdsBanner);
    EXPECT_TRUE(ads()->isBannerShown());
    ads()->removeAds(kAdsInterstitial);
    ads()->removeAds(kAdsRewarded);
    // Requests for the other two types must neither reach the banner bridge nor clear the shown
    // state.
    EXPECT_EQ(javaCalls("BannerAdsJni", "remove"), 0u);
    EXPECT_TRUE(ads()->isBannerShown());
    ads()->removeAds(kAdsBanner);
    EXPECT_EQ(javaCalls("BannerAdsJni", "remove"), 1u);
    EXPECT_FALSE(ads()->isBannerShown());
}

TEST_F(AdsManagerTest, TheLayoutCodeGoesToTheJavaSide) {
    ads()->setLayoutBanner(kBannerLayoutAway);
    ads()->setLayoutBanner(kBannerLayoutNormal);
    const auto calls = java->callsTo("BannerAdsJni", "setLayout");
    ASSERT_EQ(calls.size(), 2u);
    // In JNI notation this is one int argument and no return value.
    EXPECT_EQ(calls[0].signature, "(I)V");
    EXPECT_EQ(calls[0].args, std::vector<std::string>{"167"});
    EXPECT_EQ(calls[1].args, std::vector<std::string>{"161"});
}

TEST_F(AdsManagerTest, JavaEventsReachTheSlotsThenTheListenerWithTheirType) {
    fillSlots();
    RecordingListener listener(&journal);
    ads()->setListener(&listener);
    // Counted from the current value, not from zero, because the singleton may carry a count over
    // from earlier tests.
    const int openBefore = ads()->getFullScreenCount();
    java->fireBanner("loaded");
    java->fireInterstitial("expanded");
    java->fireInterstitial("clicked");
    // Nothing arrives until the main thread's next frame.
    EXPECT_TRUE(journal.empty());
    frames(1);
    // Of the three events so far, the expanded one alone raises the count; the collapsed one below
    // takes it back.
    EXPECT_EQ(ads()->getFullScreenCount(), openBefore + 1);
    java->fireInterstitial("collapsed");
    java->fireInterstitial("failed");
    java->fireInterstitial("loaded");
    frames(1);
    EXPECT_EQ(ads()->getFullScreenCount(), openBefore);
    // Events keep their firing order, and within each event the slot comes first. The failed
    // entries carry the message "no fill" between the word and the type.
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "slot loaded 2720", "listener loaded 2720", "slot expanded 2722",
                           "listener expanded 2722", "slot clicked 2722", "listener clicked 2722",
                           "slot collapsed 2722", "listener collapsed 2722", "slot failed no fill 2722",
                           "listener failed no fill 2722", "slot loaded 2722", "listener loaded 2722"}));
}

TEST_F(AdsManagerTest, AHandlerMayEmptyItsOwnSlot) {
    int calls = 0;
    ads()->adsExpanded.set([&](ADS_TYPE) {
        ++calls;
        ads()->adsExpanded.reset();
    });
    // Both events are delivered in the same frame. The first call empties the slot, so the second
    // event finds no handler and the count stays at 1.
    java->fireInterstitial("expanded");
    java->fireInterstitial("expanded");
    frames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(AdsManagerTest, AListenerThatGoesIsForgotten) {
    {
        RecordingListener listener(&journal);
        // The listener goes out of scope without being unset, so the manager has to drop its
        // pointer by itself.
        ads()->setListener(&listener);
    }
    EXPECT_EQ(ads()->getListener(), nullptr);
    java->fireInterstitial("expanded");
    frames(1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(AdsManagerTest, TheBannerControllerFollowsBannerEventsOnceSetUp) {
    std::vector<bool> told;
    BannerController* banner = BannerController::getInstance();
    banner->setDelegate([&](bool shown) { told.push_back(shown); });
    java->fireBanner("loaded");
    frames(1);
    EXPECT_TRUE(told.empty()) << "nothing listens before setUpEnvironment";

    banner->setUpEnvironment();
    java->fireBanner("loaded");
    // Interstitial events are mixed in to show that the controller filters by type: four events
    // after the set-up lead to two entries in told.
    java->fireInterstitial("loaded");
    frames(1);
    EXPECT_TRUE(banner->isBannerShown());
    java->fireBanner("failed");
    java->fireInterstitial("failed");
    frames(1);
    EXPECT_FALSE(banner->isBannerShown());
    EXPECT_EQ(told, (std::vector<bool>{true, false}));

    banner->releaseCallBack();
    EXPECT_FALSE(static_cast<bool>(ads()->adsLoaded));
    EXPECT_FALSE(static_cast<bool>(ads()->adsLoadFailed));
    // The delegate holds a reference to the local vector told, so it must be removed before the
    // test returns.
    banner->setDelegate(nullptr);
}

} // namespace
