/*
 * Plays effects and music through SDL_mixer. The constructor tries once to open the audio device,
 * and the result in open_ decides whether later calls reach the mixer. Effects are loaded into
 * chunks_ by path and reused; a play takes a free channel and notes a new id in channelIds_, which
 * is how a later stop or query finds that channel again. Music is a single track held apart from
 * the effects, replaced on each play.
 */
#include "engine/audio/sdl/SdlAudioBackend.h"

#include <algorithm>
#include <cstdio>

#include <SDL.h>
#include <SDL_mixer.h>

namespace engine {

namespace {

constexpr int kChannels = 32;
constexpr int kRate = 44100;
constexpr int kBufferFrames = 1024;

// Adding 0.5 before the cast rounds to the nearest step: with a maximum of 128, 0.7 gives 89.6,
// then 90.1, then 90.
int mixerVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

bool openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
        // SDL counts subsystem starts, so a successful init is undone here; the second attempt
        // then starts the audio subsystem afresh and can pick another driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

void SdlAudioBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

SdlAudioBackend::SdlAudioBackend() {
    open_ = open();
}

bool SdlAudioBackend::open() {
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG | MIX_INIT_FLAC);
    if (!openDevice()) {
        // Copied before the retry, because later SDL calls can overwrite the error text.
        const std::string reason = SDL_GetError();
        // SDL reads this variable when its audio subsystem starts, so it has to be set before the
        // second openDevice().
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!openDevice()) {
            std::fprintf(stderr, "pantrio: no sound (%s); the game plays silently\n", SDL_GetError());
            Mix_Quit();
            return false;
        }
        std::fprintf(stderr, "pantrio: no sound device (%s); playing silently through SDL's dummy driver\n",
                     reason.c_str());
    }
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name != nullptr ? name : "";
    Mix_AllocateChannels(kChannels);
    // Indexed by channel number, so its size must match the number of channels allocated above.
    channelIds_.assign(kChannels, 0);
    Mix_Volume(-1, MIX_MAX_VOLUME);
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    return true;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (!open_) {
        return;
    }
    // The order matters: channels stop before their chunks are freed, and chunks and music go
    // before the mixer closes. Left to the member destructors, chunks_ would be freed only after
    // Mix_CloseAudio.
    Mix_HaltChannel(-1);
    freeMusic();
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Returns a borrowed pointer; chunks_ owns the chunk until it is unloaded or the backend is
// destroyed. A failed load is not remembered, so the next call tries the file again.
Mix_Chunk* SdlAudioBackend::chunkFor(const std::string& fullPath) {
    auto found = chunks_.find(fullPath);
    if (found != chunks_.end()) {
        return found->second.get();
    }
    // The file is opened and closed here: SDL_mixer 2.6.2 does not close it when it cannot read the
    // sound (LeakSanitizer shows it).
    SDL_RWops* file = SDL_RWFromFile(fullPath.c_str(), "rb");
    Mix_Chunk* chunk = file != nullptr ? Mix_LoadWAV_RW(file, 0) : nullptr;
    if (file != nullptr) {
        SDL_RWclose(file);
    }
    if (chunk == nullptr) {
        std::fprintf(stderr, "pantrio: cannot play %s (%s)\n", fullPath.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_.emplace(fullPath, ChunkPtr(chunk));
    return chunk;
}

unsigned SdlAudioBackend::playEffect(const std::string& fullPath, bool loop) {
    if (!open_) {
        return 0;
    }
    Mix_Chunk* chunk = chunkFor(fullPath);
    if (chunk == nullptr) {
        return 0;
    }
    // The first -1 asks for any free channel. The last argument counts extra repeats: 0 plays
    // once, -1 loops without end.
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(channelIds_.size())) {
        return 0;  // every channel busy: the effect is dropped, as on a device
    }
    Mix_Volume(channel, mixerVolume(effectsVolume_));
    const unsigned id = nextId_++;
    // Replaces the id of whatever the channel played before, so a stop with that old id no longer
    // matches here.
    channelIds_[static_cast<std::size_t>(channel)] = id;
    return id;
}

void SdlAudioBackend::stopEffect(unsigned id) {
    if (!open_ || id == 0) {
        return;
    }
    // A channel may have moved on to a later effect: stop it only while it still plays this one.
    for (std::size_t channel = 0; channel < channelIds_.size(); ++channel) {
        if (channelIds_[channel] == id) {
            Mix_HaltChannel(static_cast<int>(channel));
            channelIds_[channel] = 0;
        }
    }
}

bool SdlAudioBackend::isEffectPlaying(unsigned id) const {
    if (!open_ || id == 0) {
        return false;
    }
    for (std::size_t channel = 0; channel < channelIds_.size(); ++channel) {
        if (channelIds_[channel] == id) {
            // A matching id is not enough: the entry stays in the table after an effect ends by
            // itself, so the mixer is asked too.
            return Mix_Playing(static_cast<int>(channel)) != 0;
        }
    }
    return false;
}

void SdlAudioBackend::stopAllEffects() {
    if (!open_) {
        return;
    }
    Mix_HaltChannel(-1);
    std::fill(channelIds_.begin(), channelIds_.end(), 0);
}

// Clearing music_ makes a repeated call do nothing, so the destructor can follow stopMusic()
// without freeing the track twice.
void SdlAudioBackend::freeMusic() {
    if (music_ != nullptr) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
}

void SdlAudioBackend::playMusic(const std::string& fullPath, bool loop) {
    if (!open_) {
        return;
    }
    // The old track goes before the new one loads, so a failed load leaves silence and a null
    // music_.
    freeMusic();
    music_ = Mix_LoadMUS(fullPath.c_str());
    if (music_ == nullptr) {
        std::fprintf(stderr, "pantrio: cannot play %s (%s)\n", fullPath.c_str(), Mix_GetError());
        return;
    }
    // Here the count is of whole plays, so 1 means once, unlike the repeat count given to
    // Mix_PlayChannel.
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

void SdlAudioBackend::stopMusic() {
    if (open_) {
        freeMusic();
    }
}

void SdlAudioBackend::pauseMusic() {
    if (open_) {
        Mix_PauseMusic();
    }
}

void SdlAudioBackend::resumeMusic() {
    if (open_) {
        Mix_ResumeMusic();
    }
}

bool SdlAudioBackend::isMusicPlaying() const {
    return open_ && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlAudioBackend::setMusicVolume(float volume) {
    if (open_) {
        Mix_VolumeMusic(mixerVolume(volume));
    }
}

void SdlAudioBackend::setEffectsVolume(float volume) {
    // Kept even when closed, and applied to the channel of each new effect; the -1 below changes
    // all channels at once, including those already sounding.
    effectsVolume_ = volume;
    if (open_) {
        Mix_Volume(-1, mixerVolume(volume));
    }
}

void SdlAudioBackend::preloadEffect(const std::string& fullPath) {
    if (open_) {
        chunkFor(fullPath);
    }
}

void SdlAudioBackend::unloadEffect(const std::string& fullPath) {
    // Needs no open_ check: chunks_ is filled only while open, so a closed backend returns at the
    // lookup.
    auto found = chunks_.find(fullPath);
    if (found == chunks_.end()) {
        return;
    }
    // Freeing a chunk that a channel still mixes would read freed memory.
    for (int channel = 0; channel < static_cast<int>(channelIds_.size()); ++channel) {
        // The mixer still reports a channel's last chunk after it has finished, so Mix_Playing is
        // checked as well.
        if (Mix_GetChunk(channel) == found->second.get() && Mix_Playing(channel) != 0) {
            Mix_HaltChannel(channel);
            channelIds_[static_cast<std::size_t>(channel)] = 0;
        }
    }
    // Erasing frees the chunk through ChunkDeleter, so it comes after the loop that compares
    // against it.
    chunks_.erase(found);
}

}  // namespace engine
