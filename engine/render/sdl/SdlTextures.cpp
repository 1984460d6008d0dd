/*
 * Maps engine texture ids to SDL textures: a miss in get loads the file, and a failure is
 * remembered so that a bad picture is not tried on every frame. Events from the texture cache drop
 * entries, which makes the next get load again. The SDL textures are owned here and must go before
 * their renderer does.
 */
#include "engine/render/sdl/SdlTextures.h"

#include <SDL_image.h>

#include <cstdio>

#include "engine/resources/Texture.h"
#include "engine/resources/TextureCache.h"

namespace engine {

SdlTextures::SdlTextures(SDL_Renderer* renderer, TextureCache* cache) : renderer_(renderer), cache_(cache) {
    if (cache_ != nullptr) {
        listener_ = cache_->addListener([this](const Texture* texture, TextureEvent event) {
            if (event == TextureEvent::Removed && texture != nullptr) {
                drop(texture->id());
                return;
            }
            // Reloaded: the pixels may have gone with the context; load them again when drawn.
            if (texture != nullptr) {
                drop(texture->id());
                // Without this, a picture that failed before its reload would stay skipped.
                failed_.erase(texture->id());
            } else {
                dropAll();
            }
        });
    }
}

// The listener captures this object, so it is removed first; a cache that was given must outlive
// it.
SdlTextures::~SdlTextures() {
    if (cache_ != nullptr) {
        cache_->removeListener(listener_);
    }
    dropAll();
}

SDL_Texture* SdlTextures::get(const Texture& texture) {
    auto found = loaded_.find(texture.id());
    if (found != loaded_.end()) {
        return found->second;
    }
    if (failed_.contains(texture.id())) {
        return nullptr;
    }
    SDL_Texture* loaded = IMG_LoadTexture(renderer_, texture.path().c_str());
    if (loaded == nullptr) {
        std::fprintf(stderr, "pantrio: cannot draw %s (%s)\n", texture.path().c_str(), IMG_GetError());
        failed_.insert(texture.id());
        return nullptr;
    }
    SDL_SetTextureScaleMode(loaded, SDL_ScaleModeLinear);
    // Counts successful loads only; dropping a texture does not lower it.
    ++loads_;
    loaded_.emplace(texture.id(), loaded);
    return loaded;
}

void SdlTextures::drop(unsigned id) {
    auto found = loaded_.find(id);
    if (found != loaded_.end()) {
        SDL_DestroyTexture(found->second);
        loaded_.erase(found);
    }
}

void SdlTextures::dropAll() {
    for (auto& [id, texture] : loaded_) {
        SDL_DestroyTexture(texture);
    }
    loaded_.clear();
    failed_.clear();
}

}  // namespace engine
