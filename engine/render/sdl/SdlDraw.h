#pragma once

#include <functional>
#include <vector>

#include <SDL.h>

#include "engine/core/Color.h"
#include "engine/render/DrawList.h"

namespace engine {

// Submits a DrawList to an SDL renderer: clears to `background`, then each batch with its clip
// rectangle and blend mode. Quads that are axis-aligned on screen (flipped or turned by quarters
// included) go as copies and fills, the others as geometry. Batches whose texture cannot be had are
// skipped.
class SdlDraw {
public:
    using TextureLookup = std::function<SDL_Texture*(const Texture&)>;

    void submit(SDL_Renderer* renderer, const DrawList& list, const TextureLookup& lookup,
                Color4B background = {0, 0, 0, 255});

private:
    void flushGeometry(SDL_Renderer* renderer, SDL_Texture* texture);

    // Kept between frames to avoid reallocating.
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
