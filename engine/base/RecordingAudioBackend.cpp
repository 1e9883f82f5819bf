/*
 * Answers audio requests by moving a small in-memory state machine and logging each request. A
 * playback, volume or preload call locks the mutex, updates whatever state it affects, then hands
 * a Call to record(), which stamps it with the resulting music state. The readers take the same
 * lock and return copies, so one thread may inspect the log while another goes on playing. The
 * mutex is not recursive: code that holds it may call the private helpers but not another public
 * method that locks.
 */
#include "engine/base/RecordingAudioBackend.h"

namespace engine {

// The switch has no default, so a compiler that checks enum switches can point out a new kind left
// without a name. A value outside the enum gives "?".
const char* RecordingAudioBackend::kindName(CallKind kind) {
    switch (kind) {
    case CallKind::PlayMusic:
        return "playMusic";
    case CallKind::StopMusic:
        return "stopMusic";
    case CallKind::PauseMusic:
        return "pauseMusic";
    case CallKind::ResumeMusic:
        return "resumeMusic";
    case CallKind::RewindMusic:
        return "rewindMusic";
    case CallKind::SetMusicVolume:
        return "setMusicVolume";
    case CallKind::PlayEffect:
        return "playEffect";
    case CallKind::StopEffect:
        return "stopEffect";
    case CallKind::PauseEffect:
        return "pauseEffect";
    case CallKind::ResumeEffect:
        return "resumeEffect";
    case CallKind::StopAllEffects:
        return "stopAllEffects";
    case CallKind::PauseAllEffects:
        return "pauseAllEffects";
    case CallKind::ResumeAllEffects:
        return "resumeAllEffects";
    case CallKind::SetEffectsVolume:
        return "setEffectsVolume";
    case CallKind::PreloadMusic:
        return "preloadMusic";
    case CallKind::PreloadEffect:
        return "preloadEffect";
    case CallKind::UnloadEffect:
        return "unloadEffect";
    }
    return "?";
}

std::vector<RecordingAudioBackend::Call> RecordingAudioBackend::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<RecordingAudioBackend::Call> RecordingAudioBackend::callsOfKind(CallKind kind) const {
    std::lock_guard lock(mutex_);
    std::vector<Call> result;
    for (const Call& call : calls_) {
        if (call.kind == kind) {
            result.push_back(call);
        }
    }
    return result;
}

// Empties the log only. Music and effect states stay, so a test can drop its set-up calls and
// carry on from there.
void RecordingAudioBackend::clearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

std::string RecordingAudioBackend::musicPath() const {
    std::lock_guard lock(mutex_);
    return musicPath_;
}

bool RecordingAudioBackend::musicLoops() const {
    std::lock_guard lock(mutex_);
    return musicLoops_;
}

float RecordingAudioBackend::musicVolume() const {
    std::lock_guard lock(mutex_);
    return musicVolume_;
}

float RecordingAudioBackend::effectsVolume() const {
    std::lock_guard lock(mutex_);
    return effectsVolume_;
}

RecordingAudioBackend::EffectState RecordingAudioBackend::effectState(std::uint32_t id) const {
    std::lock_guard lock(mutex_);
    const auto it = effects_.find(id);
    // None is never stored: an id that was never played and one that was stopped look the same,
    // because stopping erases the entry.
    return it == effects_.end() ? EffectState::None : it->second;
}

std::vector<std::uint32_t> RecordingAudioBackend::effectsIn(EffectState state) const {
    std::lock_guard lock(mutex_);
    std::vector<std::uint32_t> ids;
    for (const auto& [id, current] : effects_) {
        if (current == state) {
            ids.push_back(id);
        }
    }
    return ids;
}

AudioBackend::MusicState RecordingAudioBackend::musicState() const {
    std::lock_guard lock(mutex_);
    return musicState_;
}

// Called with the mutex held, after the state change.
void RecordingAudioBackend::record(Call call) {
    // Overwrites the field's default, so even an effect or preload call tells what the music was
    // doing at that moment.
    call.musicState = musicState_;
    calls_.push_back(std::move(call));
}

void RecordingAudioBackend::playMusic(const std::string& path, const std::string& fullPath, bool loop) {
    std::lock_guard lock(mutex_);
    // Replaces the current track whatever its state. The file is not looked up, so a missing one
    // still counts as playing.
    musicPath_ = path;
    musicLoops_ = loop;
    musicState_ = MusicState::Playing;
    record({.kind = CallKind::PlayMusic, .path = path, .fullPath = fullPath, .loop = loop});
}

void RecordingAudioBackend::stopMusic(bool releaseData) {
    std::lock_guard lock(mutex_);
    musicState_ = MusicState::Stopped;
    // A plain stop keeps the track loaded: after stopMusic(false) a rewindMusic() goes back to
    // Playing, while after stopMusic(true) the path is empty and the music stays Stopped.
    if (releaseData) {
        musicPath_.clear();
        musicLoops_ = false;
    }
    record({.kind = CallKind::StopMusic, .releaseData = releaseData});
}

void RecordingAudioBackend::pauseMusic() {
    std::lock_guard lock(mutex_);
    // Only playing music can pause. Pausing stopped music leaves it Stopped, so a later
    // resumeMusic() cannot start it; the request is logged either way.
    if (musicState_ == MusicState::Playing) {
        musicState_ = MusicState::Paused;
    }
    record({.kind = CallKind::PauseMusic});
}

void RecordingAudioBackend::resumeMusic() {
    std::lock_guard lock(mutex_);
    if (musicState_ == MusicState::Paused) {
        musicState_ = MusicState::Playing;
    }
    record({.kind = CallKind::ResumeMusic});
}

void RecordingAudioBackend::rewindMusic() {
    std::lock_guard lock(mutex_);
    // The path doubles as the "track loaded" mark, so a track played under an empty path counts as
    // none.
    if (!musicPath_.empty()) {
        musicState_ = MusicState::Playing;
    }
    record({.kind = CallKind::RewindMusic, .path = musicPath_});
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    std::lock_guard lock(mutex_);
    musicVolume_ = volume;
    record({.kind = CallKind::SetMusicVolume, .volume = volume});
}

void RecordingAudioBackend::playEffect(std::uint32_t id, const std::string& path, const std::string& fullPath,
                                       bool loop, float pitch, float pan, float gain) {
    std::lock_guard lock(mutex_);
    // Playing an id already in the map sets that entry back to Playing rather than adding a second
    // one.
    effects_[id] = EffectState::Playing;
    record({.kind = CallKind::PlayEffect,
            .path = path,
            .fullPath = fullPath,
            .loop = loop,
            .id = id,
            .pitch = pitch,
            .pan = pan,
            .gain = gain});
}

void RecordingAudioBackend::stopEffect(std::uint32_t id) {
    std::lock_guard lock(mutex_);
    // Erasing an unknown id does nothing, yet the request is still logged.
    effects_.erase(id);
    record({.kind = CallKind::StopEffect, .id = id});
}

void RecordingAudioBackend::pauseEffect(std::uint32_t id) {
    std::lock_guard lock(mutex_);
    const auto it = effects_.find(id);
    // Looked up with find(), since operator[] would add an entry for an id that was never played.
    if (it != effects_.end()) {
        it->second = EffectState::Paused;
    }
    record({.kind = CallKind::PauseEffect, .id = id});
}

void RecordingAudioBackend::resumeEffect(std::uint32_t id) {
    std::lock_guard lock(mutex_);
    const auto it = effects_.find(id);
    if (it != effects_.end()) {
        it->second = EffectState::Playing;
    }
    record({.kind = CallKind::ResumeEffect, .id = id});
}

// Needs the mutex held by the caller. Entries in a state other than `from` are left alone.
void RecordingAudioBackend::setAllEffects(EffectState from, EffectState to) {
    for (auto& entry : effects_) {
        if (entry.second == from) {
            entry.second = to;
        }
    }
}

void RecordingAudioBackend::stopAllEffects() {
    std::lock_guard lock(mutex_);
    effects_.clear();
    record({.kind = CallKind::StopAllEffects});
}

void RecordingAudioBackend::pauseAllEffects() {
    std::lock_guard lock(mutex_);
    setAllEffects(EffectState::Playing, EffectState::Paused);
    record({.kind = CallKind::PauseAllEffects});
}

void RecordingAudioBackend::resumeAllEffects() {
    std::lock_guard lock(mutex_);
    // Paused entries do not remember who paused them: with effect 1 playing and effect 2 paused by
    // pauseEffect(2), pauseAllEffects() then resumeAllEffects() leaves both playing.
    setAllEffects(EffectState::Paused, EffectState::Playing);
    record({.kind = CallKind::ResumeAllEffects});
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    std::lock_guard lock(mutex_);
    effectsVolume_ = volume;
    record({.kind = CallKind::SetEffectsVolume, .volume = volume});
}

void RecordingAudioBackend::preloadMusic(const std::string& path, const std::string& fullPath) {
    std::lock_guard lock(mutex_);
    // Logged only: a preloaded track does not become the loaded one, so rewindMusic() still
    // ignores it.
    record({.kind = CallKind::PreloadMusic, .path = path, .fullPath = fullPath});
}

void RecordingAudioBackend::preloadEffect(const std::string& path, const std::string& fullPath) {
    std::lock_guard lock(mutex_);
    record({.kind = CallKind::PreloadEffect, .path = path, .fullPath = fullPath});
}

void RecordingAudioBackend::unloadEffect(const std::string& path, const std::string& fullPath) {
    std::lock_guard lock(mutex_);
    // Effects are tracked by id, not path, so unloading a file changes no effect's state.
    record({.kind = CallKind::UnloadEffect, .path = path, .fullPath = fullPath});
}

} // namespace engine
