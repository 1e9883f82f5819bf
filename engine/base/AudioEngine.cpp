#include "engine/base/AudioEngine.h"

#include "engine/base/FileUtils.h"
#include "engine/base/RecordingAudioBackend.h"

namespace engine {

namespace {

float clampVolume(float volume) {
    if (!(volume > 0.0f)) { // also catches NaN
        return 0.0f;
    }
    return volume > 1.0f ? 1.0f : volume;
}

// Logs a missing file through FileUtils and gives "" for it.
std::string resolve(const std::string& path) {
    return FileUtils::getInstance()->fullPathForFilename(path);
}

} // namespace

std::uint32_t AudioEngine::nextEffectId(std::uint32_t previous) {
    std::uint32_t next = previous + 1;
    while (next == kNoEffect || next == kMutedEffect) {
        ++next;
    }
    return next;
}

AudioEngine::AudioEngine() : backend_(std::make_unique<RecordingAudioBackend>()) {}

void AudioEngine::reset() {
    std::lock_guard lock(mutex_);
    backend_ = std::make_unique<RecordingAudioBackend>();
    musicVolume_ = 1.0f;
    effectsVolume_ = 1.0f;
    lastEffectId_ = kNoEffect;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    std::lock_guard lock(mutex_);
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
    backend_->setMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_);
}

AudioBackend* AudioEngine::getBackend() const {
    std::lock_guard lock(mutex_);
    return backend_.get();
}

RecordingAudioBackend* AudioEngine::getRecordingBackend() const {
    std::lock_guard lock(mutex_);
    return dynamic_cast<RecordingAudioBackend*>(backend_.get());
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    if (path.empty()) {
        return;
    }
    const std::string fullPath = resolve(path);
    std::lock_guard lock(mutex_);
    backend_->preloadMusic(path, fullPath);
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    if (path.empty()) {
        return;
    }
    const std::string fullPath = resolve(path);
    std::lock_guard lock(mutex_);
    backend_->playMusic(path, fullPath, loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    std::lock_guard lock(mutex_);
    backend_->stopMusic(releaseData);
}

void AudioEngine::pauseBackgroundMusic() {
    std::lock_guard lock(mutex_);
    backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    std::lock_guard lock(mutex_);
    backend_->resumeMusic();
}

void AudioEngine::rewindBackgroundMusic() {
    std::lock_guard lock(mutex_);
    backend_->rewindMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    std::lock_guard lock(mutex_);
    return backend_->musicState() == AudioBackend::MusicState::Playing;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    std::lock_guard lock(mutex_);
    musicVolume_ = clampVolume(volume);
    backend_->setMusicVolume(musicVolume_);
}

float AudioEngine::getBackgroundMusicVolume() const {
    std::lock_guard lock(mutex_);
    return musicVolume_;
}

std::uint32_t AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                      float gain) {
    if (path.empty()) {
        return kNoEffect;
    }
    const std::string fullPath = resolve(path);
    std::lock_guard lock(mutex_);
    lastEffectId_ = nextEffectId(lastEffectId_);
    backend_->playEffect(lastEffectId_, path, fullPath, loop, pitch, pan, gain);
    return lastEffectId_;
}

void AudioEngine::stopEffect(std::uint32_t id) {
    std::lock_guard lock(mutex_);
    backend_->stopEffect(id);
}

void AudioEngine::pauseEffect(std::uint32_t id) {
    std::lock_guard lock(mutex_);
    backend_->pauseEffect(id);
}

void AudioEngine::resumeEffect(std::uint32_t id) {
    std::lock_guard lock(mutex_);
    backend_->resumeEffect(id);
}

void AudioEngine::stopAllEffects() {
    std::lock_guard lock(mutex_);
    backend_->stopAllEffects();
}

void AudioEngine::pauseAllEffects() {
    std::lock_guard lock(mutex_);
    backend_->pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    std::lock_guard lock(mutex_);
    backend_->resumeAllEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
    std::lock_guard lock(mutex_);
    effectsVolume_ = clampVolume(volume);
    backend_->setEffectsVolume(effectsVolume_);
}

float AudioEngine::getEffectsVolume() const {
    std::lock_guard lock(mutex_);
    return effectsVolume_;
}

void AudioEngine::preloadEffect(const std::string& path) {
    if (path.empty()) {
        return;
    }
    const std::string fullPath = resolve(path);
    std::lock_guard lock(mutex_);
    backend_->preloadEffect(path, fullPath);
}

void AudioEngine::unloadEffect(const std::string& path) {
    if (path.empty()) {
        return;
    }
    const std::string fullPath = resolve(path);
    std::lock_guard lock(mutex_);
    backend_->unloadEffect(path, fullPath);
}

} // namespace engine
