#pragma once

#include "engine/audio/AudioBackend.h"

namespace engine {

// Sound in a page, through the browser's Web Audio: each file is read from the page's file system
// and decoded by the browser once (MP3, WAV), then played from memory. Browsers let a page make
// sound only after a gesture: the audio starts at the first touch, click or key that counts as one;
// effects asked before it are not played, and the music asked last starts then. Music loops as
// asked; effects are stopped by id or all.
class WebAudioBackend final : public AudioBackend {
public:
    WebAudioBackend();
    ~WebAudioBackend() override;
    WebAudioBackend(const WebAudioBackend&) = delete;
    WebAudioBackend& operator=(const WebAudioBackend&) = delete;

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

private:
    unsigned nextId_ = 1;
};

}  // namespace engine
