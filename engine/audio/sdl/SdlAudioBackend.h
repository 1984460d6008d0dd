#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

// Sound through SDL_mixer: effects on mixing channels, one piece of background music. It never
// fails to start: without a usable sound device it falls back to SDL's dummy driver (silent, real
// time) and says so in one line on stderr; if even that cannot open, every call does nothing.
//
//   config.audio = std::make_unique<engine::SdlAudioBackend>();
class SdlAudioBackend final : public AudioBackend {
public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    unsigned playEffect(const std::string& fullPath, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void playMusic(const std::string& fullPath, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;
    void preloadEffect(const std::string& fullPath) override;
    void unloadEffect(const std::string& fullPath) override;

    // The SDL audio driver in use ("dummy" after the fallback), or empty when silent.
    [[nodiscard]] const std::string& driver() const { return driver_; }
    [[nodiscard]] bool isOpen() const { return open_; }
    // Whether any effect channel is still sounding (for tests and diagnostics).
    [[nodiscard]] bool isEffectPlaying(unsigned id) const;
    [[nodiscard]] bool isMusicPlaying() const;

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

    bool open();
    Mix_Chunk* chunkFor(const std::string& fullPath);
    void freeMusic();

    bool open_ = false;
    std::string driver_;
    std::map<std::string, ChunkPtr> chunks_;
    std::vector<unsigned> channelIds_;  // which effect id each channel plays now (0: none)
    unsigned nextId_ = 1;
    _Mix_Music* music_ = nullptr;
    float effectsVolume_ = 1.0f;
};

}  // namespace engine
