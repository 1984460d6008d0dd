#include "engine/render/software/SoftwareRenderer.h"

#include <SDL_image.h>

#include <cstdio>

#include "engine/render/sdl/SdlSceneRenderer.h"

namespace engine {

SoftwareRenderer::SoftwareRenderer(TextureCache* textures, Size pixels) : textures_(textures) {
    create(pixels);
}

SoftwareRenderer::~SoftwareRenderer() {
    destroy();
}

void SoftwareRenderer::create(Size pixels) {
    const int w = static_cast<int>(pixels.width);
    const int h = static_cast<int>(pixels.height);
    if (w <= 0 || h <= 0) {
        return;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_ == nullptr) {
        std::fprintf(stderr, "pantrio: cannot make a %dx%d picture (%s)\n", w, h, SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ == nullptr) {
        std::fprintf(stderr, "pantrio: no software renderer (%s)\n", SDL_GetError());
        return;
    }
    scene_ = std::make_unique<SdlSceneRenderer>(renderer_, textures_);
}

void SoftwareRenderer::destroy() {
    scene_.reset();  // its textures belong to the renderer: free them first
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
}

Size SoftwareRenderer::size() const {
    return surface_ != nullptr ? Size(static_cast<float>(surface_->w), static_cast<float>(surface_->h))
                               : Size();
}

void SoftwareRenderer::resize(Size pixels) {
    if (pixels == size()) {
        return;
    }
    destroy();
    create(pixels);
}

void SoftwareRenderer::drawFrame(Director& director) {
    if (scene_ == nullptr) {
        return;
    }
    scene_->draw(director, size());
    SDL_RenderFlush(renderer_);
}

unsigned long SoftwareRenderer::textureLoads() const {
    return scene_ != nullptr ? scene_->textures().loadCount() : 0;
}

Color4B SoftwareRenderer::pixel(int x, int y) const {
    if (surface_ == nullptr || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) {
        return {0, 0, 0, 0};
    }
    const auto* row =
        static_cast<const Uint8*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    const Uint8* p = row + static_cast<std::ptrdiff_t>(x) * 4;  // RGBA32 is r, g, b, a in memory order
    return {p[0], p[1], p[2], p[3]};
}

bool SoftwareRenderer::savePng(const std::string& path) const {
    if (surface_ == nullptr) {
        std::fprintf(stderr, "pantrio: no picture to save as %s\n", path.c_str());
        return false;
    }
    return saveOpaquePng(surface_, path);
}

bool saveOpaquePng(SDL_Surface* surface, const std::string& path) {
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (copy == nullptr) {
        std::fprintf(stderr, "pantrio: cannot save %s (%s)\n", path.c_str(), SDL_GetError());
        return false;
    }
    for (int y = 0; y < copy->h; ++y) {
        auto* row = static_cast<Uint8*>(copy->pixels) + static_cast<std::ptrdiff_t>(y) * copy->pitch;
        for (int x = 0; x < copy->w; ++x) {
            row[x * 4 + 3] = 255;
        }
    }
    const bool saved = IMG_SavePNG(copy, path.c_str()) == 0;
    if (!saved) {
        std::fprintf(stderr, "pantrio: cannot save %s (%s)\n", path.c_str(), IMG_GetError());
    }
    SDL_FreeSurface(copy);
    return saved;
}

}  // namespace engine
