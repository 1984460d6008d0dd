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

SDL_Vertex sdlVertex(const DrawVertex& v) {
    return {{v.x, v.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.u, v.v}};
}

// Corners come bottom left, bottom right, top right, top left.
bool axisAlignedOnScreen(const DrawVertex* q) {
    return (q[0].y == q[1].y && q[0].x == q[3].x) || (q[0].x == q[1].x && q[0].y == q[3].y);
}

// The texture runs straight when the quad's bottom edge is horizontal on screen and in the texture,
// and its left edge vertical in both (flips included); a quarter turn swaps them.
bool textureRunsStraight(const DrawVertex* q) {
    return q[0].y == q[1].y && q[0].v == q[1].v && q[0].x == q[3].x && q[0].u == q[3].u;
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

    SDL_RendererInfo info;
    const bool software =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    const auto& source = list.vertices();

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
        vertices_.clear();
        indices_.clear();
        for (std::size_t v = 0; v < batch.vertexCount; ++v) {
            vertices_.push_back(sdlVertex(source[batch.firstVertex + v]));
        }
        const int* batchIndices = list.indices().data() + batch.firstIndex;
        for (std::size_t q = 0; q < batch.vertexCount / 4; ++q) {
            const DrawVertex* quad = &source[batch.firstVertex + q * 4];
            const int base = static_cast<int>(q * 4);
            if (software && texture != nullptr && axisAlignedOnScreen(quad) && !textureRunsStraight(quad)) {
                const int c = static_cast<int>(vertices_.size());
                for (int k : {0, 2, 3}) {
                    vertices_.push_back(sdlVertex(quad[k]));
                }
                indices_.insert(indices_.end(), {base, base + 1, base + 2, c, c + 1, c + 2});
            } else {
                indices_.insert(indices_.end(), batchIndices + q * 6, batchIndices + q * 6 + 6);
            }
        }
        SDL_RenderGeometry(renderer, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace engine
