#include "engine/render/sdl/SdlDraw.h"

#include <algorithm>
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
    return (q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[3].x && q[1].x == q[2].x) ||
           (q[0].x == q[1].x && q[2].x == q[3].x && q[0].y == q[3].y && q[1].y == q[2].y);
}

// The texture runs straight when the quad's bottom edge is horizontal on screen and in the texture,
// and its left edge vertical in both (flips included); a quarter turn swaps them.
bool textureRunsStraight(const DrawVertex* q) {
    const bool bottomAcross = q[0].y == q[1].y;
    return bottomAcross ? q[0].v == q[1].v && q[0].u == q[3].u : q[0].u == q[1].u && q[0].v == q[3].v;
}

SDL_BlendMode sdlBlend(BlendMode mode) {
    return mode == BlendMode::additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

SDL_FRect screenRect(const DrawVertex* q) {
    const float x0 = std::min(q[0].x, q[2].x);
    const float y0 = std::min(q[0].y, q[2].y);
    return {x0, y0, std::max(q[0].x, q[2].x) - x0, std::max(q[0].y, q[2].y) - y0};
}

// The texels between texture coordinates a and b (either order), whole texels as the atlas holds them.
void texelSpan(float a, float b, int size, int& start, int& length) {
    start = static_cast<int>(std::lround(std::min(a, b) * static_cast<float>(size)));
    length = static_cast<int>(std::lround(std::max(a, b) * static_cast<float>(size))) - start;
}

// How SDL's copy shows one axis-aligned quad: a source rectangle, flipped, scaled onto `target` and
// then turned clockwise by `angle` about the target's centre.
struct Copy {
    SDL_Rect source;
    SDL_FRect target;
    double angle = 0;
    int flip = SDL_FLIP_NONE;
};

Copy copyOf(const DrawVertex* q, int textureW, int textureH) {
    const SDL_FRect screen = screenRect(q);
    // The corners nearest the screen's top left, top right and bottom left.
    const DrawVertex* topLeft = q;
    for (int k = 1; k < 4; ++k) {
        if (q[k].x + q[k].y < topLeft->x + topLeft->y) {
            topLeft = &q[k];
        }
    }
    const DrawVertex* topRight = nullptr;
    const DrawVertex* bottomLeft = nullptr;
    for (int k = 0; k < 4; ++k) {
        if (&q[k] == topLeft) {
            continue;
        }
        if (q[k].y == topLeft->y) {
            topRight = &q[k];
        } else if (q[k].x == topLeft->x) {
            bottomLeft = &q[k];
        }
    }
    Copy copy;
    if (topRight == nullptr || bottomLeft == nullptr) {  // a quad of no area
        return copy;
    }
    if (textureRunsStraight(q)) {
        texelSpan(topLeft->u, topRight->u, textureW, copy.source.x, copy.source.w);
        texelSpan(topLeft->v, bottomLeft->v, textureH, copy.source.y, copy.source.h);
        copy.target = screen;
        copy.flip = (topLeft->u > topRight->u ? SDL_FLIP_HORIZONTAL : 0) |
                    (topLeft->v > bottomLeft->v ? SDL_FLIP_VERTICAL : 0);
        return copy;
    }
    // A quarter turn: the texture's u runs down or up the screen, its v across. Turned clockwise by
    // a quarter, an unflipped copy has u running down and v running right to left.
    texelSpan(topLeft->u, bottomLeft->u, textureW, copy.source.x, copy.source.w);
    texelSpan(topLeft->v, topRight->v, textureH, copy.source.y, copy.source.h);
    copy.angle = 90;
    copy.flip = (topLeft->u > bottomLeft->u ? SDL_FLIP_HORIZONTAL : 0) |
                (topLeft->v < topRight->v ? SDL_FLIP_VERTICAL : 0);
    const float cx = screen.x + screen.w / 2;
    const float cy = screen.y + screen.h / 2;
    copy.target = {cx - screen.h / 2, cy - screen.w / 2, screen.h, screen.w};
    return copy;
}

}  // namespace

void SdlDraw::flushGeometry(SDL_Renderer* renderer, SDL_Texture* texture) {
    if (!indices_.empty()) {
        if (texture != nullptr) {
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
        }
        SDL_RenderGeometry(renderer, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    }
    vertices_.clear();
    indices_.clear();
}

void SdlDraw::submit(SDL_Renderer* renderer, const DrawList& list, const TextureLookup& lookup,
                     Color4B background) {
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, background.a);
    SDL_RenderClear(renderer);

    const auto& source = list.vertices();
    for (const DrawBatch& batch : list.batches()) {
        SDL_Texture* texture = nullptr;
        int textureW = 0;
        int textureH = 0;
        if (batch.texture != nullptr) {
            texture = lookup(*batch.texture);
            if (texture == nullptr ||
                SDL_QueryTexture(texture, nullptr, nullptr, &textureW, &textureH) != 0) {
                continue;
            }
            SDL_SetTextureBlendMode(texture, sdlBlend(batch.blend));
        }
        SDL_SetRenderDrawBlendMode(renderer, sdlBlend(batch.blend));
        if (batch.clipped) {
            const SDL_Rect clip = pixelRect(batch.clip);
            if (clip.w <= 0 || clip.h <= 0) {
                continue;  // an empty clip would mean "no clip" to SDL
            }
            SDL_RenderSetClipRect(renderer, &clip);
        } else {
            SDL_RenderSetClipRect(renderer, nullptr);
        }
        // Axis-aligned quads, nearly all of them, go as copies and fills: SDL's software geometry
        // draws them as slow triangles, and at some scales reads past a texture's pixels. Turned
        // quads go as geometry, gathered until a copy must follow them.
        const int* batchIndices = list.indices().data() + batch.firstIndex;
        for (std::size_t q = 0; q < batch.vertexCount / 4; ++q) {
            const DrawVertex* quad = &source[batch.firstVertex + q * 4];
            if (!axisAlignedOnScreen(quad)) {
                const int base = static_cast<int>(vertices_.size()) - static_cast<int>(q * 4);
                for (int k = 0; k < 4; ++k) {
                    vertices_.push_back(sdlVertex(quad[k]));
                }
                for (int k = 0; k < 6; ++k) {
                    indices_.push_back(batchIndices[q * 6 + k] + base);
                }
                continue;
            }
            flushGeometry(renderer, texture);
            const Color4B c = quad[0].color;
            if (texture == nullptr) {
                const SDL_FRect rect = screenRect(quad);
                SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
                SDL_RenderFillRectF(renderer, &rect);
                continue;
            }
            const Copy copy = copyOf(quad, textureW, textureH);
            if (copy.source.w <= 0 || copy.source.h <= 0 || copy.target.w <= 0 || copy.target.h <= 0) {
                continue;
            }
            SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(texture, c.a);
            if (copy.angle == 0 && copy.flip == SDL_FLIP_NONE) {
                SDL_RenderCopyF(renderer, texture, &copy.source, &copy.target);
            } else {
                SDL_RenderCopyExF(renderer, texture, &copy.source, &copy.target, copy.angle, nullptr,
                                  static_cast<SDL_RendererFlip>(copy.flip));
            }
        }
        flushGeometry(renderer, texture);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace engine
