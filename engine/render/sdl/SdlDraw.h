#pragma once

#include <functional>
#include <vector>

#include <SDL.h>

#include "engine/core/Color.h"
#include "engine/render/DrawList.h"

namespace engine {

// Submits a DrawList to an SDL renderer: clears to `background`, then one SDL_RenderGeometry per
// batch with its clip rectangle and blend mode. Batches whose texture cannot be had are skipped.
//
// NOTE: SDL's software renderer copies a quad that is axis-aligned on screen as a rectangle, and
// then gets the picture's orientation wrong when the texture runs a quarter turn to the screen (a
// sprite turned by 90 degrees, a frame stored turned in its atlas). It only takes two triangles
// for such a quad when they share vertices, so these quads go to it as two triangles with vertices
// of their own.
class SdlDraw {
public:
    using TextureLookup = std::function<SDL_Texture*(const Texture&)>;

    void submit(SDL_Renderer* renderer, const DrawList& list, const TextureLookup& lookup,
                Color4B background = {0, 0, 0, 255});

private:
    // Kept between frames to avoid reallocating.
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
