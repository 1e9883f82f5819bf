#pragma once

#include "engine/base/AudioBackend.h"
#include "engine/base/Singleton.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

class RecordingAudioBackend;

// The simple audio engine the game calls: one background track and any number of effects, each
// effect play named by an id. Paths resolve through FileUtils. A missing file is logged (one line
// naming it) and the play still goes to the backend with an empty full path and, for an effect,
// still gets a real id: the game's bookkeeping (stop by id, loop sounds) stays the same whether or
// not the sound exists, and tests see what the game asked for.
class AudioEngine : public Singleton<AudioEngine> {
    friend class Singleton<AudioEngine>;

public:
    // Never a real effect id: 0 means "none" to callers and 0xFFFFFFFF is the callers' muted return.
    static constexpr std::uint32_t kNoEffect = 0;
    static constexpr std::uint32_t kMutedEffect = 0xFFFFFFFFu;

    // The id after the given one, skipping the two reserved values.
    static std::uint32_t nextEffectId(std::uint32_t previous);

    AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Back to a fresh state for the next test: a new recording backend, full volumes, ids from 1.
    void reset();
    // A null backend means a new recording one.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend() const;
    // The backend when it is the recording one, otherwise null.
    RecordingAudioBackend* getRecordingBackend() const;

    void preloadBackgroundMusic(const std::string& path);
    // An empty path does nothing (the current track goes on).
    void playBackgroundMusic(const std::string& path, bool loop = true);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    // Volumes are clamped to 0..1.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const;

    // An empty path plays nothing and returns kNoEffect.
    std::uint32_t playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                             float gain = 1.0f);
    // Unknown ids, kNoEffect and kMutedEffect are harmless.
    void stopEffect(std::uint32_t id);
    void pauseEffect(std::uint32_t id);
    void resumeEffect(std::uint32_t id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const;
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);

private:
    mutable std::mutex mutex_;
    std::unique_ptr<AudioBackend> backend_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::uint32_t lastEffectId_ = kNoEffect;
};

} // namespace engine
