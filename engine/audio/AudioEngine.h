#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioBackend.h"
#include "engine/trace/Json.h"

namespace engine {

class FileUtils;
class Trace;

// The game's sound: effects and one background music, by asset name. Every call is written to the
// trace; without a backend (headless) that is all that happens. A sound that is not in the asset
// pack gives a trace `missing` {"what":"sound","name":...} and plays nothing.
//
//   audio.playBackgroundMusic("s94bgm.mp3");   // loops
//   audio.playEffect("pubclick.mp3");
//   audio.stopAllEffects();
class AudioEngine {
public:
    AudioEngine(FileUtils& files, Trace& trace, std::unique_ptr<AudioBackend> backend);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // The id to stop it by; 0 when nothing plays (missing sound).
    unsigned playEffect(std::string_view name, bool loop = false);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void preloadEffect(const std::string& name);
    void unloadEffect(const std::string& name);

    void playBackgroundMusic(const std::string& name, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // True from a play until a stop, and not while paused.
    [[nodiscard]] bool isBackgroundMusicPlaying() const;

    // Clamped to [0, 1].
    void setBackgroundMusicVolume(float volume);
    void setEffectsVolume(float volume);
    [[nodiscard]] float backgroundMusicVolume() const { return musicVolume_; }
    [[nodiscard]] float effectsVolume() const { return effectsVolume_; }

    [[nodiscard]] bool isHeadless() const { return backend_ == nullptr; }

    // Hears every sound that starts, by asset name, as the trace writes it (an effect, or a music
    // with `music` true); a missing sound starts nothing. For tools that show what plays (the
    // apps' --verbose, the player's overlay and captions), never for the game.
    using Listener = std::function<void(const std::string& name, bool music)>;
    void setListener(Listener listener) { listener_ = std::move(listener); }

private:
    enum class MusicState { Stopped, Playing, Paused };

    // The full path of a sound that is a regular file, or "".
    [[nodiscard]] std::string soundPath(const std::string& name) const;
    // As `soundPath`, into `path` (whose room it reuses); false when there is no such sound.
    bool locateSound(std::string_view name, std::string& path) const;

    FileUtils& files_;
    Trace& trace_;
    std::unique_ptr<AudioBackend> backend_;
    MusicState music_ = MusicState::Stopped;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    unsigned nextHeadlessId_ = 1;
    Listener listener_;
    std::string effectPath_;     // room for `playEffect`
    std::string effectName_;     // room for `playEffect`
    Json::Object effectFields_;  // room for `playEffect`: its trace event
};

}  // namespace engine
