#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class AudioEngine;
}

// The one entry point for game audio, with four switches that persist between runs. A muted game
// still remembers which music the scene asked for, so unmuting plays the right track.
class KJAudioUtil {
public:
    static constexpr std::uint32_t kNoSound = 0xFFFFFFFF;

    static KJAudioUtil* getInstance();

    void playBackGroundMusic(const std::string& path);
    void stopBackGroundMusic();
    std::uint32_t playEffect(const std::string& path, bool loop);
    void playRandomEffect(const std::vector<std::string>& paths);
    void stopEffectBySoundId(std::uint32_t soundId);
    void stopAllEffect();
    void switchAllAudio();
    bool getAudioState() const;

    // Forgets the instance so the next getInstance reads the store again (a new run, in tests).
    static void destroyInstance();

private:
    KJAudioUtil();
    void loadSwitches();
    void saveSwitches();

    static KJAudioUtil* m_pKJAudioUtil;

    bool m_allAudio = true;
    bool m_voiceAudio = true;
    bool m_bgMusic = true;
    bool m_effectMusic = true;
    engine::AudioEngine* m_audioEngine = nullptr;
    std::string m_musicPath;
};
