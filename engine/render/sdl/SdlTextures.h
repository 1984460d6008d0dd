#pragma once

#include <SDL.h>

#include <map>
#include <set>

namespace engine {

class Texture;
class TextureCache;

// The pixels of the engine's textures, as SDL textures of one SDL renderer. A texture is loaded from
// its file the first time it is drawn; a picture that cannot be loaded is reported once and then
// skipped. It listens to the texture cache: a removed texture is freed, and after `reloadAll` (a lost
// context) every texture is dropped and loads again when next drawn.
class SdlTextures {
public:
    SdlTextures(SDL_Renderer* renderer, TextureCache* cache);
    ~SdlTextures();
    SdlTextures(const SdlTextures&) = delete;
    SdlTextures& operator=(const SdlTextures&) = delete;

    // Null when the picture cannot be loaded.
    SDL_Texture* get(const Texture& texture);
    // Forgets every SDL texture (the renderer lost them, or is about to go).
    void dropAll();

    [[nodiscard]] unsigned long loadCount() const { return loads_; }

private:
    void drop(unsigned id);

    SDL_Renderer* renderer_;
    TextureCache* cache_;
    int listener_ = 0;
    std::map<unsigned, SDL_Texture*> loaded_;
    std::set<unsigned> failed_;
    unsigned long loads_ = 0;
};

}  // namespace engine
