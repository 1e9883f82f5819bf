/*
 * Plays music and effects through the engine's audio object, subject to four stored switches.
 * loadSwitches must run first so that the stored values replace the defaults. The play methods
 * test the switches on each call, and m_musicPath keeps the last requested track so that
 * switchAllAudio can start it when sound returns.
 */
#include "Classes/codebase_mine/core/utils/KJAudioUtil.h"

#include "engine/base/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/UserDefault.h"

#include <cstdlib>

using namespace engine;

namespace {
const char* const kAllAudioKey = "AllAudio";
const char* const kVoiceAudioKey = "VoiceAudio";
const char* const kBgMusicKey = "BgMusic";
const char* const kEffectMusicKey = "EffectMusic";
} // namespace

KJAudioUtil::KJAudioUtil() : m_audioEngine(AudioEngine::getInstance()) {}

void KJAudioUtil::loadSwitches() {
    UserDefault* store = UserDefault::getInstance();
    // A switch that was never stored counts as on.
    m_allAudio = store->getBool(kAllAudioKey, true);
    m_voiceAudio = store->getBool(kVoiceAudioKey, true);
    m_bgMusic = store->getBool(kBgMusicKey, true);
    m_effectMusic = store->getBool(kEffectMusicKey, true);
    // The voice switch sets the volume of both music and effects. With it off, sounds still play,
    // but at volume 0.
    const float volume = m_voiceAudio ? 1.0f : 0.0f;
    m_audioEngine->setBackgroundMusicVolume(volume);
    m_audioEngine->setEffectsVolume(volume);
}

void KJAudioUtil::saveSwitches() {
    UserDefault* store = UserDefault::getInstance();
    store->setBool(kAllAudioKey, m_allAudio);
    store->setBool(kVoiceAudioKey, m_voiceAudio);
    store->setBool(kBgMusicKey, m_bgMusic);
    store->setBool(kEffectMusicKey, m_effectMusic);
    store->flush();
}

void KJAudioUtil::playBackGroundMusic(const std::string& path) {
    // The path is stored before the switches are tested, so a request made while muted is
    // remembered. Asking for the current track again does not restart it.
    const bool changed = path != m_musicPath;
    if (changed) {
        m_musicPath = path;
    }
    if (!m_allAudio || !m_bgMusic) {
        return;
    }
    // An empty path is a request for silence.
    if (m_musicPath.empty()) {
        m_audioEngine->stopBackgroundMusic();
    } else if (changed) {
        m_audioEngine->stopBackgroundMusic();
        m_audioEngine->playBackgroundMusic(m_musicPath, true);
    }
}

void KJAudioUtil::stopBackGroundMusic() {
    m_audioEngine->stopBackgroundMusic();
}

std::uint32_t KJAudioUtil::playEffect(const std::string& path, bool loop) {
    if (!m_allAudio || !m_effectMusic) {
        return kNoSound;
    }
    // Normal pitch, centred pan and full gain.
    return m_audioEngine->playEffect(path, loop, 1.0f, 0.0f, 1.0f);
}

void KJAudioUtil::playRandomEffect(const std::vector<std::string>& paths) {
    if (!Log::check(!paths.empty(), "playRandomEffect with an empty list")) {
        return;
    }
    // lrand48 is never negative, so the remainder is a valid index from 0 to size - 1.
    const int index = static_cast<int>(lrand48() % static_cast<long>(paths.size()));
    Log::print(LogPriority::Debug, "KJAudioUtil", "================>index:%d", index);
    playEffect(paths[index], false);
}

void KJAudioUtil::stopEffectBySoundId(std::uint32_t soundId) {
    m_audioEngine->stopEffect(soundId);
}

void KJAudioUtil::stopAllEffect() {
    m_audioEngine->stopAllEffects();
}

void KJAudioUtil::switchAllAudio() {
    m_allAudio = !m_allAudio;
    if (!m_allAudio) {
        m_audioEngine->stopBackgroundMusic();
        m_audioEngine->stopAllEffects();
    } else if (!m_musicPath.empty()) {
        // An empty path means no music was requested, so only effects come back.
        m_audioEngine->playBackgroundMusic(m_musicPath, true);
    }
    saveSwitches();
}

bool KJAudioUtil::getAudioState() const {
    return m_allAudio && m_voiceAudio;
}
