/*
 * Turns asset names into full paths and passes the requests on to a backend that makes the sound.
 * A play first looks the file up; if it is missing, that is traced and nothing else happens.
 * Otherwise the trace is written, then the listener is called, then the backend. Music state and
 * volumes are kept here rather than asked of the backend, so they read the same when there is
 * none.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/resources/FileUtils.h"
#include "engine/trace/Trace.h"

namespace engine {

AudioEngine::AudioEngine(FileUtils& files, Trace& trace, std::unique_ptr<AudioBackend> backend)
    : files_(files), trace_(trace), backend_(std::move(backend)) {}

AudioEngine::~AudioEngine() = default;

namespace {

// The comparison is false for NaN, which therefore falls to 0 along with negatives: 1.5 gives 1,
// -0.2 gives 0.
float clampVolume(float volume) {
    // NaN is not a volume; treat it as silence rather than pass it on.
    return volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;
}

}  // namespace

bool AudioEngine::locateSound(std::string_view name, std::string& path) const {
    // Only a regular file reaches the backend, which opens what it is given: a FIFO in the pack
    // would block the game thread in that open for ever, a device would be read without end.
    return files_.locateRegularFile(name, path);
}

std::string AudioEngine::soundPath(const std::string& name) const {
    std::string path;
    locateSound(name, path);
    return path;
}

unsigned AudioEngine::playEffect(std::string_view name, bool loop) {
    // Into rooms kept from effect to effect: a sound played again and again allocates nothing here.
    if (!locateSound(name, effectPath_)) {
        trace_.emit("missing", {{"what", "sound"}, {"name", name}});
        return 0;
    }
    if (effectFields_.empty()) {
        effectFields_.emplace_back("file", Json(std::string()));
    }
    effectFields_[0].second.setText(name);
    trace_.emit("effect", effectFields_);
    if (listener_) {
        // The listener takes a std::string, so the view is copied into a kept one.
        effectName_.assign(name);
        listener_(effectName_, false);
    }
    if (!backend_) {
        // Headless plays still give out ids, from 1 up, so a caller can tell them from the 0 of a
        // missing sound.
        return nextHeadlessId_++;
    }
    return backend_->playEffect(effectPath_, loop);
}

void AudioEngine::stopEffect(unsigned id) {
    // 0 is what a missing sound returned, so callers may pass any result of playEffect here
    // unchecked.
    if (backend_ && id != 0) {
        backend_->stopEffect(id);
    }
}

void AudioEngine::stopAllEffects() {
    trace_.emit("effects-stop");
    if (backend_) {
        backend_->stopAllEffects();
    }
}

void AudioEngine::preloadEffect(const std::string& name) {
    const std::string path = soundPath(name);
    if (backend_ && !path.empty()) {
        backend_->preloadEffect(path);
    }
}

void AudioEngine::unloadEffect(const std::string& name) {
    const std::string path = soundPath(name);
    if (backend_ && !path.empty()) {
        backend_->unloadEffect(path);
    }
}

void AudioEngine::playBackgroundMusic(const std::string& name, bool loop) {
    const std::string path = soundPath(name);
    // A missing file leaves the current music and its state as they were.
    if (path.empty()) {
        trace_.emit("missing", {{"what", "sound"}, {"name", name}});
        return;
    }
    trace_.emit("music", {{"op", "play"}, {"file", name}, {"loop", loop}});
    if (listener_) {
        listener_(name, true);
    }
    music_ = MusicState::Playing;
    if (backend_) {
        backend_->playMusic(path, loop);
    }
}

void AudioEngine::stopBackgroundMusic() {
    trace_.emit("music", {{"op", "stop"}});
    music_ = MusicState::Stopped;
    if (backend_) {
        backend_->stopMusic();
    }
}

void AudioEngine::pauseBackgroundMusic() {
    trace_.emit("music", {{"op", "pause"}});
    // Only playing music becomes paused. Were a pause to count while stopped, the next resume
    // would report music that was never started.
    if (music_ == MusicState::Playing) {
        music_ = MusicState::Paused;
    }
    if (backend_) {
        backend_->pauseMusic();
    }
}

void AudioEngine::resumeBackgroundMusic() {
    trace_.emit("music", {{"op", "resume"}});
    if (music_ == MusicState::Paused) {
        music_ = MusicState::Playing;
    }
    if (backend_) {
        backend_->resumeMusic();
    }
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    // Follows the calls made, not the sound: unlooped music that has run out still counts as
    // playing until a stop or pause.
    return music_ == MusicState::Playing;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    if (backend_) {
        backend_->setMusicVolume(musicVolume_);
    }
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    if (backend_) {
        backend_->setEffectsVolume(effectsVolume_);
    }
}

}  // namespace engine
