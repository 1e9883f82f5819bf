#pragma once

#include <cstdint>
#include <string>

namespace engine {

// What actually makes (or records) sound. AudioEngine hands it resolved requests: ids already
// chosen, volumes clamped, empty paths filtered out. Each play gets the path as the game gave it and
// the full path found for it ("" when the file is missing; a backend then plays silence).
class AudioBackend {
public:
    enum class MusicState { Stopped, Playing, Paused };

    virtual ~AudioBackend();

    virtual void playMusic(const std::string& path, const std::string& fullPath, bool loop) = 0;
    // releaseData false keeps the track loaded, so rewind can play it again.
    virtual void stopMusic(bool releaseData) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void rewindMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual MusicState musicState() const = 0;

    virtual void playEffect(std::uint32_t id, const std::string& path, const std::string& fullPath, bool loop,
                            float pitch, float pan, float gain) = 0;
    // Unknown ids are ignored.
    virtual void stopEffect(std::uint32_t id) = 0;
    virtual void pauseEffect(std::uint32_t id) = 0;
    virtual void resumeEffect(std::uint32_t id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;

    virtual void preloadMusic(const std::string& path, const std::string& fullPath) = 0;
    virtual void preloadEffect(const std::string& path, const std::string& fullPath) = 0;
    virtual void unloadEffect(const std::string& path, const std::string& fullPath) = 0;
};

} // namespace engine
