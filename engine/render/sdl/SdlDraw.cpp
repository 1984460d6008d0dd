#include "engine/render/sdl/SdlDraw.h"

#include <cmath>

namespace engine {

namespace {

SDL_Rect pixelRect(const Rect& r) {
    const int x0 = static_cast<int>(std::lround(r.minX()));
    const int y0 = static_cast<int>(std::lround(r.minY()));
    const int x1 = static_cast<int>(std::lround(r.maxX()));
    const int y1 = static_cast<int>(std::lround(r.maxY()));
    return {x0, y0, x1 - x0, y1 - y0};
}

SDL_BlendMode sdlBlend(BlendMode mode) {
    return mode == BlendMode::additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

}  // namespace

void SdlDraw::submit(SDL_Renderer* renderer, const DrawList& list, const TextureLookup& lookup,
                     Color4B background) {
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, background.a);
    SDL_RenderClear(renderer);

    const auto& source = list.vertices();
    vertices_.resize(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        const DrawVertex& v = source[i];
        vertices_[i] = SDL_Vertex{{v.x, v.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.u, v.v}};
    }

    for (const DrawBatch& batch : list.batches()) {
        SDL_Texture* texture = nullptr;
        if (batch.texture != nullptr) {
            texture = lookup(*batch.texture);
            if (texture == nullptr) {
                continue;
            }
            SDL_SetTextureBlendMode(texture, sdlBlend(batch.blend));
        } else {
            SDL_SetRenderDrawBlendMode(renderer, sdlBlend(batch.blend));
        }
        if (batch.clipped) {
            const SDL_Rect clip = pixelRect(batch.clip);
            if (clip.w <= 0 || clip.h <= 0) {
                continue;  // an empty clip would mean "no clip" to SDL
            }
            SDL_RenderSetClipRect(renderer, &clip);
        } else {
            SDL_RenderSetClipRect(renderer, nullptr);
        }
        SDL_RenderGeometry(renderer, texture, vertices_.data() + batch.firstVertex,
                           static_cast<int>(batch.vertexCount), list.indices().data() + batch.firstIndex,
                           static_cast<int>(batch.indexCount));
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace engine
