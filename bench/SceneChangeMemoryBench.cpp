// Memory growth across repeated scene changes: after warming up, round trips between two game
// scenes through the director's replaceScene (each scene stays on stage for a second of game
// time), reporting per round trip the growth of the resident set (/proc/self/statm), of the
// live C++ heap (every operator new and delete of the process, libgame.so included, is counted
// here) and of the engine's texture and sprite frame caches and listener table. Zero is the goal for all of
// them.
//
// The engine keeps no count of live Ref objects, so the live heap blocks stand in for it. The
// resident set is read after malloc_trim, so freed memory that malloc could give back does not
// count; what GL's driver keeps (it allocates with malloc, not new) shows only there.
//
// Each pair runs twice: with the engine's default audio backend, the recording one the player
// runs with, which keeps every call it gets; and with a silent backend that keeps nothing, which
// leaves the growth of the game and the rest of the engine alone.
#include "bench/GameBenchSession.h"

#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/Scene.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/AudioBackend.h"
#include "engine/base/AudioEngine.h"
#include "engine/renderer/TextureCache.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

std::atomic<long long> liveBlocks{0};
std::atomic<long long> liveBytes{0};

void* countedAllocate(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    liveBlocks.fetch_add(1, std::memory_order_relaxed);
    liveBytes.fetch_add(static_cast<long long>(malloc_usable_size(block)), std::memory_order_relaxed);
    return block;
}

void countedFree(void* block) noexcept {
    if (block == nullptr) {
        return;
    }
    liveBlocks.fetch_sub(1, std::memory_order_relaxed);
    liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(block)), std::memory_order_relaxed);
    std::free(block);
}

} // namespace

// The process-wide allocation functions (the aligned forms keep the library's own pair).
void* operator new(std::size_t size) {
    return countedAllocate(size);
}
void* operator new[](std::size_t size) {
    return countedAllocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return countedAllocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return countedAllocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* block) noexcept {
    countedFree(block);
}
void operator delete[](void* block) noexcept {
    countedFree(block);
}
void operator delete(void* block, std::size_t) noexcept {
    countedFree(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    countedFree(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    countedFree(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    countedFree(block);
}

namespace {

using gamebench::GameBenchSession;
using gamebench::SceneRow;

// Small, as in the frame benchmarks; the frame size does not change what is allocated per scene.
constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 480;
constexpr int kWarmUpRoundTrips = 3;
constexpr int kRoundTrips = 20;
constexpr double kSecondsOnStage = 1.0;

GameBenchSession* session = nullptr;

// Plays nothing and remembers nothing but the music state.
class SilentAudioBackend : public engine::AudioBackend {
public:
    void playMusic(const std::string&, const std::string&, bool) override {
        musicState_ = MusicState::Playing;
    }
    void stopMusic(bool) override { musicState_ = MusicState::Stopped; }
    void pauseMusic() override {
        if (musicState_ == MusicState::Playing) {
            musicState_ = MusicState::Paused;
        }
    }
    void resumeMusic() override {
        if (musicState_ == MusicState::Paused) {
            musicState_ = MusicState::Playing;
        }
    }
    void rewindMusic() override {}
    void setMusicVolume(float) override {}
    MusicState musicState() const override { return musicState_; }
    void playEffect(std::uint32_t, const std::string&, const std::string&, bool, float, float,
                    float) override {}
    void stopEffect(std::uint32_t) override {}
    void pauseEffect(std::uint32_t) override {}
    void resumeEffect(std::uint32_t) override {}
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void setEffectsVolume(float) override {}
    void preloadMusic(const std::string&, const std::string&) override {}
    void preloadEffect(const std::string&, const std::string&) override {}
    void unloadEffect(const std::string&, const std::string&) override {}

private:
    MusicState musicState_ = MusicState::Stopped;
};

enum class Audio { Recording, Silent };

void useAudio(Audio audio) {
    // A null backend is a new recording one.
    engine::AudioEngine::getInstance()->setBackend(
        audio == Audio::Silent ? std::make_unique<SilentAudioBackend>() : nullptr);
}

struct Snapshot {
    long residentKb = 0;
    long long heapBlocks = 0;
    long long heapBytes = 0;
    long textures = 0;
    long listeners = 0;
    long spriteFrames = 0;
};

long residentKilobytes() {
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long sizePages = 0;
    long residentPages = 0;
    statm >> sizePages >> residentPages;
    return residentPages * (sysconf(_SC_PAGESIZE) / 1024);
}

Snapshot snapshot() {
    Snapshot s;
    s.residentKb = residentKilobytes();
    s.heapBlocks = liveBlocks.load();
    s.heapBytes = liveBytes.load();
    s.textures = static_cast<long>(engine::TextureCache::getInstance()->getTextureCount());
    s.listeners = static_cast<long>(session->director()->getEventDispatcher()->getListenerCount());
    s.spriteFrames = static_cast<long>(engine::SpriteFrameCache::getInstance()->getSpriteFrameCount());
    return s;
}

// Builds the row's scene, puts it on stage and lets it run; false when it could not.
bool visit(const SceneRow& row) {
    if (!session->replaceWith(gamebench::buildRowScene(row))) {
        return false;
    }
    session->seconds(kSecondsOnStage);
    return true;
}

bool roundTrip(const SceneRow& first, const SceneRow& second) {
    return visit(first) && visit(second);
}

// One iteration is one round trip first -> second -> first... ending on the second scene.
void BM_SceneRoundTrips(benchmark::State& state, SceneRow first, SceneRow second, Audio audio) {
    useAudio(audio);
    for (int i = 0; i < kWarmUpRoundTrips; ++i) {
        if (!roundTrip(first, second)) {
            state.SkipWithError("a scene could not be put on stage");
            return;
        }
    }
    const Snapshot before = snapshot();
    Snapshot half;
    int done = 0;
    for (auto _ : state) {
        if (!roundTrip(first, second)) {
            state.SkipWithError("a scene could not be put on stage");
            return;
        }
        if (++done == kRoundTrips / 2) {
            state.PauseTiming();
            half = snapshot();
            state.ResumeTiming();
        }
    }
    const Snapshot after = snapshot();
    const double trips = static_cast<double>(done);
    const double laterTrips = static_cast<double>(done - kRoundTrips / 2);
    state.counters["rss_start_kb"] = static_cast<double>(before.residentKb);
    state.counters["rss_kb_per_trip"] = static_cast<double>(after.residentKb - before.residentKb) / trips;
    state.counters["rss_kb_per_trip_2nd_half"] =
        static_cast<double>(after.residentKb - half.residentKb) / laterTrips;
    state.counters["heap_blocks_per_trip"] =
        static_cast<double>(after.heapBlocks - before.heapBlocks) / trips;
    state.counters["heap_bytes_per_trip"] = static_cast<double>(after.heapBytes - before.heapBytes) / trips;
    state.counters["heap_blocks_per_trip_2nd_half"] =
        static_cast<double>(after.heapBlocks - half.heapBlocks) / laterTrips;
    state.counters["textures_growth"] = static_cast<double>(after.textures - before.textures);
    state.counters["listeners_growth"] = static_cast<double>(after.listeners - before.listeners);
    state.counters["sprite_frames_growth"] = static_cast<double>(after.spriteFrames - before.spriteFrames);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    auto owned = std::make_unique<GameBenchSession>("scene_change_memory_bench", kFrameWidth, kFrameHeight);
    session = owned.get();
    if (!session->isReady()) {
        std::fprintf(stderr, "the game could not be launched (no OpenGL ES 2 through EGL?)\n");
        session->printWarnings();
        return 1;
    }
    // Every pair of the scenes that exist.
    const std::vector<SceneRow> scenes = gamebench::benchScenes();
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        for (std::size_t j = i + 1; j < scenes.size(); ++j) {
            const SceneRow& first = scenes[i];
            const SceneRow& second = scenes[j];
            for (Audio audio : {Audio::Recording, Audio::Silent}) {
                const std::string name = std::string("BM_SceneRoundTrips/") + first.name + "<->" +
                                         second.name +
                                         (audio == Audio::Recording ? "/recording_audio" : "/silent_audio");
                benchmark::RegisterBenchmark(name.c_str(), BM_SceneRoundTrips, first, second, audio)
                    ->Iterations(kRoundTrips)
                    ->UseRealTime()
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    session->printWarnings();
    owned.reset();
    return 0;
}
