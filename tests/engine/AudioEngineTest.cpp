#include "engine/base/AudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/LogCapture.h"
#include "engine/base/RecordingAudioBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

using Kind = RecordingAudioBackend::CallKind;
using EffectState = RecordingAudioBackend::EffectState;
using MusicState = AudioBackend::MusicState;

// Sound files under a temp asset root with "content/" as the search path, as the game runs.
class AudioEngineTest : public ::testing::Test {
protected:
    AudioEngineTest() {
        // mkdtemp() overwrites the six X characters in place, so the pattern must be a writable
        // string and not a literal.
        std::string pattern = (fs::temp_directory_path() / "engine-audio-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        // Each file holds only its own name as text, since these tests look at paths and recorded
        // calls, not at sound data. Two of the names differ only in the case of one letter, and
        // PathsAreCaseSensitive relies on that pair.
        for (const char* name : {"sound/bg.mp3", "sound/Great choice.mp3", "sound/great choice.mp3",
                                 "sound/water & soap, 'loop'.mp3"}) {
            const fs::path file = fs::path(root) / "content" / name;
            fs::create_directories(file.parent_path());
            std::ofstream(file) << name;
        }
        // FileUtils is one object for the whole process, so it is reset before the root and search
        // path are set. Resetting after them would undo the setup.
        FileUtils::getInstance()->reset();
        FileUtils::getInstance()->setAssetRoot(root);
        FileUtils::getInstance()->addSearchPath("content/");
        // A borrowed pointer into `audio`; the fixture does not delete it.
        recorder = audio.getRecordingBackend();
    }
    ~AudioEngineTest() override {
        FileUtils::getInstance()->reset();
        // The overload taking an error_code reports failure through it instead of throwing,
        // because an exception leaving a destructor would end the process.
        std::error_code error;
        fs::remove_all(root, error);
    }

    // The full path a found file must resolve to: "sound/bg.mp3" becomes the root followed by
    // "/content/sound/bg.mp3".
    std::string contentPath(const std::string& name) const { return root + "/content/" + name; }

    std::string root;
    AudioEngine audio;
    RecordingAudioBackend* recorder = nullptr;
};

TEST(AudioEngineIds, NextIdSkipsTheReservedValues) {
    struct Case {
        std::uint32_t previous;
        std::uint32_t next;
    };
    // In these rows the next id is never 0 or 0xFFFFFFFF. After 0xFFFFFFFE the count passes over
    // both and goes back to 1, and a previous value of 0xFFFFFFFF also gives 1.
    const std::vector<Case> cases = {
        {0u, 1u}, {1u, 2u}, {0xFFFFFFFDu, 0xFFFFFFFEu}, {0xFFFFFFFEu, 1u}, {0xFFFFFFFFu, 1u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AudioEngine::nextEffectId(c.previous), c.next) << c.previous;
    }
}

TEST_F(AudioEngineTest, RealPlaysGetDistinctIdsCountingUp) {
    // Starting from kNoEffect makes the first round check that a real id is greater than it as
    // well.
    std::uint32_t previous = AudioEngine::kNoEffect;
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 5; ++i) {
        const std::uint32_t id = audio.playEffect("sound/bg.mp3");
        EXPECT_NE(id, AudioEngine::kNoEffect);
        EXPECT_NE(id, AudioEngine::kMutedEffect);
        EXPECT_GT(id, previous);
        seen.insert(id);
        previous = id;
    }
    EXPECT_EQ(seen.size(), 5u);
    // A std::set iterates in ascending order, so this also requires effectsIn() to list ids from
    // lowest to highest. All five effects must still be playing, as a new play does not replace an
    // earlier one.
    EXPECT_EQ(recorder->effectsIn(EffectState::Playing),
              std::vector<std::uint32_t>(seen.begin(), seen.end()));
}

TEST_F(AudioEngineTest, EffectRecordsItsArgumentsAndResolvedPath) {
    // The name carries spaces, an ampersand, a comma and quotes to show that none of them is
    // altered on the way. The three float values are exact in binary, so they can be compared with
    // plain equality below.
    const std::uint32_t id = audio.playEffect("sound/water & soap, 'loop'.mp3", true, 1.5f, -0.5f, 0.25f);
    const auto plays = recorder->callsOfKind(Kind::PlayEffect);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].id, id);
    // `path` keeps what the caller passed, while `fullPath` holds what the lookup found.
    EXPECT_EQ(plays[0].path, "sound/water & soap, 'loop'.mp3");
    EXPECT_EQ(plays[0].fullPath, contentPath("sound/water & soap, 'loop'.mp3"));
    EXPECT_TRUE(plays[0].loop);
    EXPECT_EQ(plays[0].pitch, 1.5f);
    EXPECT_EQ(plays[0].pan, -0.5f);
    EXPECT_EQ(plays[0].gain, 0.25f);
}

TEST_F(AudioEngineTest, PathsAreCaseSensitive) {
    audio.playEffect("sound/Great choice.mp3");
    audio.playEffect("sound/great choice.mp3");
    const auto plays = recorder->callsOfKind(Kind::PlayEffect);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].fullPath, contentPath("sound/Great choice.mp3"));
    EXPECT_EQ(plays[1].fullPath, contentPath("sound/great choice.mp3"));
}

TEST_F(AudioEngineTest, EmptyPathsPlayNothing) {
    audio.playBackgroundMusic("sound/bg.mp3");
    // Drops the call that started the music, so the empty list checked below speaks for the three
    // empty-path calls alone. The recorder's music path outlives this, as the last check shows.
    recorder->clearCalls();
    LogCapture capture;
    EXPECT_EQ(audio.playEffect(""), AudioEngine::kNoEffect);
    audio.playBackgroundMusic("", false);
    audio.preloadEffect("");
    EXPECT_TRUE(recorder->calls().empty());
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << "the current track goes on";
    EXPECT_EQ(recorder->musicPath(), "sound/bg.mp3");
}

TEST_F(AudioEngineTest, MissingFileIsLoggedAndStillPlayedWithARealId) {
    // The leading "/" form is absolute, so it is not found under the root either.
    for (const std::string& path : {std::string("sound/nothing here.mp3"), std::string("/sound/bg.mp3")}) {
        SCOPED_TRACE(path);
        // The recorder is shared by both rounds, so without this the second round would find two
        // plays instead of one.
        recorder->clearCalls();
        LogCapture capture;
        const std::uint32_t id = audio.playEffect(path);
        EXPECT_NE(id, AudioEngine::kNoEffect);
        // Together these two checks ask for exactly one log line, and that line must name the
        // path.
        EXPECT_EQ(capture.count(path), 1);
        EXPECT_EQ(capture.lines().size(), 1u);
        const auto plays = recorder->callsOfKind(Kind::PlayEffect);
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].path, path);
        // An empty full path is how a failed lookup shows in the record. The play still goes
        // through and counts as playing.
        EXPECT_EQ(plays[0].fullPath, "");
        EXPECT_EQ(recorder->effectState(id), EffectState::Playing);
    }
    LogCapture capture;
    audio.playBackgroundMusic("sound/no music.mp3");
    EXPECT_EQ(capture.count("sound/no music.mp3"), 1);
    EXPECT_EQ(recorder->musicPath(), "sound/no music.mp3");
}

TEST_F(AudioEngineTest, StoppingUnknownIdsIsHarmless) {
    const std::uint32_t id = audio.playEffect("sound/bg.mp3", true);
    LogCapture capture;
    // Only one effect has been played, so id + 100 has not been handed out. The two reserved
    // values must be ignored in the same way, without a log line.
    for (std::uint32_t other : {AudioEngine::kNoEffect, AudioEngine::kMutedEffect, id + 100}) {
        audio.stopEffect(other);
        audio.pauseEffect(other);
        audio.resumeEffect(other);
    }
    EXPECT_EQ(recorder->effectState(id), EffectState::Playing);
    EXPECT_EQ(recorder->effectsIn(EffectState::Playing), std::vector<std::uint32_t>{id});
    EXPECT_TRUE(capture.lines().empty());
    audio.stopEffect(id);
    EXPECT_EQ(recorder->effectState(id), EffectState::None);
}

TEST_F(AudioEngineTest, EffectsPauseResumeAndStopSinglyOrAll) {
    // Ids count up, so a is lower than b, and the expected lists below name them in that order.
    const std::uint32_t a = audio.playEffect("sound/bg.mp3", true);
    const std::uint32_t b = audio.playEffect("sound/bg.mp3");
    audio.pauseEffect(a);
    EXPECT_EQ(recorder->effectState(a), EffectState::Paused);
    EXPECT_EQ(recorder->effectState(b), EffectState::Playing);
    // One effect is already paused here. Pausing all must leave it paused and add the other.
    audio.pauseAllEffects();
    EXPECT_EQ(recorder->effectsIn(EffectState::Paused), (std::vector<std::uint32_t>{a, b}));
    audio.resumeEffect(b);
    EXPECT_EQ(recorder->effectsIn(EffectState::Playing), std::vector<std::uint32_t>{b});
    // Only a is still paused at this point; b was resumed on its own and must simply go on
    // playing.
    audio.resumeAllEffects();
    EXPECT_EQ(recorder->effectsIn(EffectState::Playing), (std::vector<std::uint32_t>{a, b}));
    audio.stopAllEffects();
    EXPECT_TRUE(recorder->effectsIn(EffectState::Playing).empty());
    EXPECT_TRUE(recorder->effectsIn(EffectState::Paused).empty());
}

TEST_F(AudioEngineTest, MusicStateFollowsEachCall) {
    // The calls are plain function pointers, which only lambdas without captures convert to. That
    // is why each one receives the engine as an argument.
    struct Step {
        const char* what;
        void (*call)(AudioEngine&);
        MusicState state;
        const char* path;
    };
    // The order matters, since each step starts from the state the one before it left. A plain
    // stop keeps the path, so resume and pause do nothing but rewind starts the track again. A
    // stop with `true` clears the path, after which rewind has nothing to start and the state
    // stays Stopped.
    const std::vector<Step> steps = {
        {"play", [](AudioEngine& a) { a.playBackgroundMusic("sound/bg.mp3", true); }, MusicState::Playing,
         "sound/bg.mp3"},
        {"pause", [](AudioEngine& a) { a.pauseBackgroundMusic(); }, MusicState::Paused, "sound/bg.mp3"},
        {"pause again", [](AudioEngine& a) { a.pauseBackgroundMusic(); }, MusicState::Paused, "sound/bg.mp3"},
        {"resume", [](AudioEngine& a) { a.resumeBackgroundMusic(); }, MusicState::Playing, "sound/bg.mp3"},
        {"stop keeping data", [](AudioEngine& a) { a.stopBackgroundMusic(); }, MusicState::Stopped,
         "sound/bg.mp3"},
        {"resume after stop", [](AudioEngine& a) { a.resumeBackgroundMusic(); }, MusicState::Stopped,
         "sound/bg.mp3"},
        {"pause after stop", [](AudioEngine& a) { a.pauseBackgroundMusic(); }, MusicState::Stopped,
         "sound/bg.mp3"},
        {"rewind a kept track", [](AudioEngine& a) { a.rewindBackgroundMusic(); }, MusicState::Playing,
         "sound/bg.mp3"},
        {"stop releasing", [](AudioEngine& a) { a.stopBackgroundMusic(true); }, MusicState::Stopped, ""},
        {"rewind nothing", [](AudioEngine& a) { a.rewindBackgroundMusic(); }, MusicState::Stopped, ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.call(audio);
        EXPECT_EQ(recorder->musicState(), step.state);
        EXPECT_EQ(audio.isBackgroundMusicPlaying(), step.state == MusicState::Playing);
        EXPECT_EQ(recorder->musicPath(), step.path);
        ASSERT_FALSE(recorder->calls().empty());
        EXPECT_EQ(recorder->calls().back().musicState, step.state) << "each call records the state after it";
    }
    // One play is recorded for all ten steps, so neither resuming nor rewinding may show up as a
    // second PlayMusic call.
    const auto plays = recorder->callsOfKind(Kind::PlayMusic);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_TRUE(plays[0].loop);
    EXPECT_EQ(plays[0].fullPath, contentPath("sound/bg.mp3"));
    // The stops are listed in call order: first the one with the default argument, which keeps the
    // data, then the one that releases it.
    ASSERT_EQ(recorder->callsOfKind(Kind::StopMusic).size(), 2u);
    EXPECT_FALSE(recorder->callsOfKind(Kind::StopMusic)[0].releaseData);
    EXPECT_TRUE(recorder->callsOfKind(Kind::StopMusic)[1].releaseData);
}

TEST_F(AudioEngineTest, VolumesAreClampedAndPassedOn) {
    struct Case {
        float given;
        float kept;
    };
    // Volumes are held within 0 to 1, so -1 becomes 0 and 2 becomes 1. NaN compares false with
    // every bound and could slip through a simple clamp, so it has its own row and must become 0.
    // The row after it shows that a normal value still takes effect.
    const std::vector<Case> cases = {{0.5f, 0.5f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {NAN, 0.0f}, {1.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        audio.setBackgroundMusicVolume(c.given);
        audio.setEffectsVolume(c.given);
        EXPECT_EQ(audio.getBackgroundMusicVolume(), c.kept);
        EXPECT_EQ(audio.getEffectsVolume(), c.kept);
        // The backend must receive the clamped value, not the one the caller gave.
        EXPECT_EQ(recorder->musicVolume(), c.kept);
        EXPECT_EQ(recorder->effectsVolume(), c.kept);
    }
}

TEST_F(AudioEngineTest, PreloadAndUnloadAreRecorded) {
    audio.preloadBackgroundMusic("sound/bg.mp3");
    audio.preloadEffect("sound/Great choice.mp3");
    audio.unloadEffect("sound/Great choice.mp3");
    // The list is checked in order, and its size of three shows that preloading and unloading add
    // no other calls.
    const auto calls = recorder->calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, Kind::PreloadMusic);
    EXPECT_EQ(calls[1].kind, Kind::PreloadEffect);
    EXPECT_EQ(calls[2].kind, Kind::UnloadEffect);
    EXPECT_EQ(calls[2].fullPath, contentPath("sound/Great choice.mp3"));
    EXPECT_EQ(recorder->musicState(), MusicState::Stopped) << "preloading plays nothing";
}

TEST_F(AudioEngineTest, SharedEngineResetsToAFreshRecorder) {
    // This engine lives beyond the test, so it is reset first to drop what earlier users left and
    // again at the end for later ones.
    AudioEngine* shared = AudioEngine::getInstance();
    EXPECT_EQ(shared, AudioEngine::getInstance());
    shared->reset();
    shared->setEffectsVolume(0.5f);
    shared->playEffect("sound/bg.mp3");
    shared->playBackgroundMusic("sound/bg.mp3");
    shared->reset();
    // Fetched after the second reset, so no recorder pointer is held across it.
    RecordingAudioBackend* fresh = shared->getRecordingBackend();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->calls().empty());
    EXPECT_FALSE(shared->isBackgroundMusicPlaying());
    EXPECT_EQ(shared->getEffectsVolume(), 1.0f);
    // One effect was played before the reset, so a counter that carried on would give 2 here.
    EXPECT_EQ(shared->playEffect("sound/bg.mp3"), 1u) << "ids start again at 1";
    shared->reset();
}

} // namespace
} // namespace engine
