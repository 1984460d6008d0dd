#pragma once

#include <string>

namespace engine {

// What actually makes sound (SDL_mixer in the player, the host's audio on a device). Paths are full
// paths of files that exist; the facade has checked them.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Returns an id for stopEffect; 0 when the effect could not be played.
    virtual unsigned playEffect(const std::string& fullPath, bool loop) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void playMusic(const std::string& fullPath, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // Volumes in [0, 1].
    virtual void setMusicVolume(float volume) = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual void preloadEffect(const std::string& fullPath) = 0;
    virtual void unloadEffect(const std::string& fullPath) = 0;
};

}  // namespace engine
