#pragma once

#include <functional>
#include <vector>

#include <SDL.h>

#include "engine/core/Color.h"
#include "engine/render/DrawList.h"

namespace engine {

// Submits a DrawList to an SDL renderer: clears to `background`, then one SDL_RenderGeometry per
// batch with its clip rectangle and blend mode. Batches whose texture cannot be had are skipped.
class SdlDraw {
public:
    using TextureLookup = std::function<SDL_Texture*(const Texture&)>;

    void submit(SDL_Renderer* renderer, const DrawList& list, const TextureLookup& lookup,
                Color4B background = {0, 0, 0, 255});

private:
    std::vector<SDL_Vertex> vertices_;  // kept between frames to avoid reallocating
};

}  // namespace engine
