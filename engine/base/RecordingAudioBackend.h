#pragma once

#include "engine/base/AudioBackend.h"

#include <map>
#include <mutex>
#include <vector>

namespace engine {

// The headless backend: plays nothing, records every request in order and keeps the state a real
// player would be in, for tests and scripted runs to read back. Recorded sounds never end on their
// own; music and effects stop only when asked.
class RecordingAudioBackend : public AudioBackend {
public:
    enum class CallKind {
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        RewindMusic,
        SetMusicVolume,
        PlayEffect,
        StopEffect,
        PauseEffect,
        ResumeEffect,
        StopAllEffects,
        PauseAllEffects,
        ResumeAllEffects,
        SetEffectsVolume,
        PreloadMusic,
        PreloadEffect,
        UnloadEffect,
    };
    enum class EffectState { None, Playing, Paused };

    // Fields a kind does not use keep their defaults.
    struct Call {
        CallKind kind = CallKind::PlayMusic;
        std::string path = {};
        std::string fullPath = {};
        bool loop = false;
        bool releaseData = false;
        std::uint32_t id = 0;
        float pitch = 1.0f;
        float pan = 0.0f;
        float gain = 1.0f;
        float volume = 0.0f;
        // The music's state once the call was handled.
        MusicState musicState = MusicState::Stopped;
    };

    static const char* kindName(CallKind kind);

    std::vector<Call> calls() const;
    std::vector<Call> callsOfKind(CallKind kind) const;
    void clearCalls();

    // The loaded track as the game named it; "" when none or released.
    std::string musicPath() const;
    bool musicLoops() const;
    float musicVolume() const;
    float effectsVolume() const;
    EffectState effectState(std::uint32_t id) const;
    // Ids in the given state, ascending.
    std::vector<std::uint32_t> effectsIn(EffectState state) const;

    void playMusic(const std::string& path, const std::string& fullPath, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    // Plays the loaded track again from its start, whatever its state; nothing when none is loaded.
    void rewindMusic() override;
    void setMusicVolume(float volume) override;
    MusicState musicState() const override;

    void playEffect(std::uint32_t id, const std::string& path, const std::string& fullPath, bool loop,
                    float pitch, float pan, float gain) override;
    void stopEffect(std::uint32_t id) override;
    void pauseEffect(std::uint32_t id) override;
    void resumeEffect(std::uint32_t id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;

    void preloadMusic(const std::string& path, const std::string& fullPath) override;
    void preloadEffect(const std::string& path, const std::string& fullPath) override;
    void unloadEffect(const std::string& path, const std::string& fullPath) override;

private:
    void record(Call call);
    void setAllEffects(EffectState from, EffectState to);

    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    std::string musicPath_;
    bool musicLoops_ = false;
    MusicState musicState_ = MusicState::Stopped;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::map<std::uint32_t, EffectState> effects_;
};

} // namespace engine
