#pragma once

#include "engine/base/Singleton.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class AudioEngine;
}

// The one entry point for game audio, with four switches that persist between runs. A muted game
// still remembers which music the scene asked for, so unmuting plays the right track.
class KJAudioUtil : public engine::Singleton<KJAudioUtil> {
    friend class engine::Singleton<KJAudioUtil>;

public:
    static constexpr std::uint32_t kNoSound = 0xFFFFFFFF;

    void playBackGroundMusic(const std::string& path);
    void stopBackGroundMusic();
    std::uint32_t playEffect(const std::string& path, bool loop);
    void playRandomEffect(const std::vector<std::string>& paths);
    void stopEffectBySoundId(std::uint32_t soundId);
    void stopAllEffect();
    void switchAllAudio();
    bool getAudioState() const;

    // Reads the four switches from the store and applies them to the audio engine; the game does
    // it at launch, before anything plays.
    void loadSwitches();

private:
    KJAudioUtil();
    void saveSwitches();

    bool m_allAudio = true;
    bool m_voiceAudio = true;
    bool m_bgMusic = true;
    bool m_effectMusic = true;
    engine::AudioEngine* m_audioEngine = nullptr;
    std::string m_musicPath;
};
