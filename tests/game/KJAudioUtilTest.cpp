/*
 * Runs the audio utility against a recording backend, so that what it plays, stops and sets as
 * volume can be read back. A test has its own temporary store file, and newRun imitates an app
 * restart by dropping the singleton, rereading that file and resetting the engine. The switches
 * pass from one run to the next only through the store, while the current music and its state are
 * read from the backend.
 */
#include "Classes/codebase_mine/core/utils/KJAudioUtil.h"

#include "engine/base/AudioEngine.h"
#include "engine/base/RecordingAudioBackend.h"
#include "engine/base/UserDefault.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;
using Kind = RecordingAudioBackend::CallKind;
using MusicState = AudioBackend::MusicState;

namespace {

class KJAudioUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("kjaudio-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted earlier run may have left, since a stored switch would spoil the
        // tests that expect a first run.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // The path has to be set before newRun, which reloads the store from it.
        UserDefault::getInstance()->setFilePath((folder_ / "store.kv").string());
        newRun();
    }
    void TearDown() override {
        KJAudioUtil::destroyInstance();
        std::filesystem::remove_all(folder_);
    }
    // A new run: the store is read again from its file and the audio engine starts fresh.
    void newRun() {
        // The order matters: the old instance goes first, the store is reread next, and only then
        // does a new instance load its switches, so it cannot pick up values that never reached
        // the file.
        KJAudioUtil::destroyInstance();
        UserDefault::getInstance()->reload();
        AudioEngine::getInstance()->reset();
        KJAudioUtil::getInstance()->loadSwitches();
    }
    RecordingAudioBackend* audio() { return AudioEngine::getInstance()->getRecordingBackend(); }
    std::filesystem::path folder_;
};

TEST_F(KJAudioUtilTest, FirstRunHasEverythingOnAtFullVolume) {
    KJAudioUtil* util = KJAudioUtil::getInstance();
    EXPECT_TRUE(util->getAudioState());
    EXPECT_FLOAT_EQ(audio()->musicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio()->effectsVolume(), 1.0f);
    const std::uint32_t id = util->playEffect("sound/ui/public/close.mp3", false);
    // kNoSound is what playEffect returns while muted, so a played sound must have another id; it
    // must not be 0 either.
    EXPECT_NE(id, KJAudioUtil::kNoSound);
    EXPECT_NE(id, 0u);
}

TEST_F(KJAudioUtilTest, StoredVoiceOffSilencesVolumesAndReportsOff) {
    UserDefault::getInstance()->setBool("VoiceAudio", false);
    // newRun rereads the file, so the changed value is written out first.
    UserDefault::getInstance()->flush();
    newRun();
    KJAudioUtil* util = KJAudioUtil::getInstance();
    EXPECT_FALSE(util->getAudioState());
    EXPECT_FLOAT_EQ(audio()->musicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio()->effectsVolume(), 0.0f);
}

TEST_F(KJAudioUtilTest, MusicIsNotRestartedForTheSameTrackAndEmptyStopsIt) {
    KJAudioUtil* util = KJAudioUtil::getInstance();
    // Drops the calls recorded so far, so the count below covers this test's requests only.
    audio()->clearCalls();
    util->playBackGroundMusic("sound/bg/home.mp3");
    util->playBackGroundMusic("sound/bg/home.mp3");
    EXPECT_EQ(audio()->callsOfKind(Kind::PlayMusic).size(), 1u);
    EXPECT_TRUE(audio()->musicLoops());
    util->playBackGroundMusic("");
    EXPECT_EQ(audio()->musicState(), MusicState::Stopped);
}

TEST_F(KJAudioUtilTest, MutedSceneChangesPlayTheLastAskedMusicOnUnmute) {
    KJAudioUtil* util = KJAudioUtil::getInstance();
    util->playBackGroundMusic("sound/bg/home.mp3");
    util->switchAllAudio(); // off
    // Muting stops the music itself instead of only turning its volume down.
    EXPECT_EQ(audio()->musicState(), MusicState::Stopped);
    EXPECT_EQ(util->playEffect("sound/ui/public/button.mp3", false), KJAudioUtil::kNoSound);
    util->stopEffectBySoundId(KJAudioUtil::kNoSound); // harmless
    // Neither request starts anything while muted, but the later one replaces the earlier:
    // unmuting plays bath.mp3, not map.mp3 or the home.mp3 that was playing before.
    util->playBackGroundMusic("sound/bg/map.mp3");
    util->playBackGroundMusic("sound/bg/bath.mp3");
    EXPECT_EQ(audio()->musicState(), MusicState::Stopped);
    util->switchAllAudio(); // on
    EXPECT_EQ(audio()->musicPath(), "sound/bg/bath.mp3");
    EXPECT_EQ(audio()->musicState(), MusicState::Playing);
}

TEST_F(KJAudioUtilTest, SwitchesPersistAcrossRuns) {
    KJAudioUtil::getInstance()->switchAllAudio();
    // Nothing is flushed here by the test, so the switch itself must have saved its state.
    newRun();
    EXPECT_FALSE(KJAudioUtil::getInstance()->getAudioState());
    KJAudioUtil::getInstance()->switchAllAudio();
    newRun();
    EXPECT_TRUE(KJAudioUtil::getInstance()->getAudioState());
    for (const char* key : {"AllAudio", "VoiceAudio", "BgMusic", "EffectMusic"}) {
        EXPECT_TRUE(UserDefault::getInstance()->hasKey(key)) << key;
    }
}

TEST_F(KJAudioUtilTest, RandomEffectPlaysOneOfTheListOnce) {
    srand48(7);
    const std::vector<std::string> lines = {"sound/a.mp3", "sound/b.mp3", "sound/c.mp3"};
    audio()->clearCalls();
    KJAudioUtil::getInstance()->playRandomEffect(lines);
    const auto plays = audio()->callsOfKind(Kind::PlayEffect);
    ASSERT_EQ(plays.size(), 1u);
    // Any of the three paths is accepted, so the check does not depend on which one is drawn.
    EXPECT_NE(std::find(lines.begin(), lines.end(), plays[0].path), lines.end());
    EXPECT_FALSE(plays[0].loop);
    KJAudioUtil::getInstance()->playRandomEffect({}); // logged, plays nothing
    // The record was not cleared in between, so 1 is still the first play and the empty list added
    // none.
    EXPECT_EQ(audio()->callsOfKind(Kind::PlayEffect).size(), 1u);
}

} // namespace
