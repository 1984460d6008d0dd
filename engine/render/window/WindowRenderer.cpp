#include "engine/render/window/WindowRenderer.h"

#include <cstdio>

#include "engine/render/sdl/SdlSceneRenderer.h"
#include "engine/render/software/SoftwareRenderer.h"

namespace engine {

namespace {

SDL_Renderer* makeAccelerated(SDL_Window* window, bool vsync) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (vsync) {
        flags |= SDL_RENDERER_PRESENTVSYNC;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (renderer == nullptr) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
        renderer = SDL_CreateRenderer(window, -1, flags);
    }
    return renderer;
}

}  // namespace

WindowRenderer::WindowRenderer(TextureCache* textures, WindowOptions options) : textures_(textures) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "pantrio: no display (%s)\n", SDL_GetError());
        return;
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (window_ == nullptr) {
        std::fprintf(stderr, "pantrio: cannot open a window (%s)\n", SDL_GetError());
        return;
    }
    if (!options.software) {
        renderer_ = makeAccelerated(window_, options.vsync);
        if (renderer_ == nullptr) {
            std::fprintf(stderr, "pantrio: no accelerated renderer (%s); drawing in software\n",
                         SDL_GetError());
        }
    }
    if (renderer_ == nullptr) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ == nullptr) {
        std::fprintf(stderr, "pantrio: cannot draw in the window (%s)\n", SDL_GetError());
        return;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name != nullptr) {
        driver_ = info.name;
    }
    scene_ = std::make_unique<SdlSceneRenderer>(renderer_, textures_);
}

WindowRenderer::~WindowRenderer() {
    scene_.reset();
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Uint32 WindowRenderer::windowId() const {
    return window_ != nullptr ? SDL_GetWindowID(window_) : 0;
}

Size WindowRenderer::outputSize() const {
    int w = 0;
    int h = 0;
    if (renderer_ != nullptr) {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    }
    return {static_cast<float>(w), static_cast<float>(h)};
}

Size WindowRenderer::windowSize() const {
    int w = 0;
    int h = 0;
    if (window_ != nullptr) {
        SDL_GetWindowSize(window_, &w, &h);
    }
    return {static_cast<float>(w), static_cast<float>(h)};
}

void WindowRenderer::drawFrame(Director& director) {
    if (scene_ == nullptr) {
        return;
    }
    const Size output = outputSize();
    if (output.width <= 0 || output.height <= 0) {
        return;  // minimized
    }
    scene_->draw(director, output);
    if (overlay_) {
        overlay_(renderer_, output);
    }
    if (!screenshotPath_.empty()) {
        saveScreenshot(screenshotPath_);
        screenshotPath_.clear();
    }
    SDL_RenderPresent(renderer_);
}

bool WindowRenderer::handleEvent(const SDL_Event& event) {
    // A lost render-target texture does not concern us (we draw straight to the window); a lost
    // device takes every texture with it.
    if (scene_ != nullptr && event.type == SDL_RENDER_DEVICE_RESET) {
        scene_->textures().dropAll();
        return true;
    }
    return false;
}

bool WindowRenderer::saveScreenshot(const std::string& path) const {
    const Size output = outputSize();
    const int w = static_cast<int>(output.width);
    const int h = static_cast<int>(output.height);
    if (renderer_ == nullptr || w <= 0 || h <= 0) {
        return false;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (shot == nullptr) {
        return false;
    }
    bool saved = false;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0) {
        saved = saveOpaquePng(shot, path);
    } else {
        std::fprintf(stderr, "pantrio: cannot read the window back (%s)\n", SDL_GetError());
    }
    SDL_FreeSurface(shot);
    return saved;
}

}  // namespace engine
