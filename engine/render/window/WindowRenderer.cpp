#include "engine/render/window/WindowRenderer.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/director/Director.h"
#include "engine/render/Letterbox.h"
#include "engine/render/sdl/SdlSceneRenderer.h"
#include "engine/render/software/SoftwareRenderer.h"

namespace engine {

namespace {

// Tries the opengl driver first, then changes the hint and tries once more with the same flags, so
// vsync holds for both attempts. Null when both fail, and the caller then falls back to software.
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

// Without a display named anywhere SDL would try each of its drivers in turn (some complain on
// standard error) and end with one that draws nowhere; a driver named in SDL_VIDEODRIVER is taken
// as asked.
bool displayNamed() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(variable);
        // A variable that is set but empty counts as not set.
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

// SDL falls back to drivers that draw nowhere when no display answers; a window nobody can see
// would run for ever, so those count only when they were asked for by name.
bool drawsNowhereUnasked() {
    // Must run after the video subsystem is initialised, since it asks which driver SDL chose.
    // With the dummy driver running, SDL_VIDEODRIVER=dummy gives false and the window opens; with
    // the variable unset it gives true and the constructor stops.
    const char* current = SDL_GetCurrentVideoDriver();
    const std::string_view driver = current != nullptr ? current : "";
    if (driver != "offscreen" && driver != "dummy") {
        return false;
    }
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return asked == nullptr || driver != asked;
}

}  // namespace

WindowRenderer::WindowRenderer(TextureCache* textures, const WindowOptions& options) : textures_(textures) {
    if (!displayNamed()) {
        std::fprintf(stderr,
                     "pantrio: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)\n");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "pantrio: no display (%s)\n", SDL_GetError());
        return;
    }
    if (drawsNowhereUnasked()) {
        std::fprintf(stderr,
                     "pantrio: no display to open a window on (SDL fell back to its %s driver; set "
                     "SDL_VIDEODRIVER=%s to play without a picture)\n",
                     SDL_GetCurrentVideoDriver(), SDL_GetCurrentVideoDriver());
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

// Goes from the dependent to what it depends on: the scene's textures need the renderer, and the
// renderer needs the window.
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
    // The scene keeps its shape: drawn into the letterboxed area, with black bars around it.
    const Rect area = Letterbox(director.designSize(), output).area();
    const SDL_Rect viewport{static_cast<int>(area.origin.x + 0.5f), static_cast<int>(area.origin.y + 0.5f),
                            static_cast<int>(area.size.width + 0.5f),
                            static_cast<int>(area.size.height + 0.5f)};
    SDL_RenderSetViewport(renderer_, &viewport);
    scene_->draw(director, {static_cast<float>(viewport.w), static_cast<float>(viewport.h)});
    SDL_RenderSetViewport(renderer_, nullptr);
    fillBars(viewport, output);
    if (overlay_) {
        overlay_(renderer_, output);
    }
    // The picture is what the screen shows: read back before the player's panels are drawn over it.
    if (!screenshotPath_.empty()) {
        const bool saved = saveScreenshot(screenshotPath_);
        screenshotPath_.clear();
        if (auto done = std::move(screenshotDone_)) {
            screenshotDone_ = nullptr;
            done(saved);
        }
    }
    if (panels_) {
        panels_(renderer_, output);
    }
    SDL_RenderPresent(renderer_);
}

// Left, right, top and bottom bars. For an output of 1920x1080 and an area 1800 wide at x = 60,
// the right bar starts at 1860 and is 1920 - 60 - 1800 = 60 wide; the top and bottom ones have no
// height and are skipped.
void WindowRenderer::fillBars(const SDL_Rect& area, Size output) const {
    const int w = static_cast<int>(output.width);
    const int h = static_cast<int>(output.height);
    const SDL_Rect bars[] = {
        {0, 0, area.x, h},
        {area.x + area.w, 0, w - area.x - area.w, h},
        {0, 0, w, area.y},
        {0, area.y + area.h, w, h - area.y - area.h},
    };
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) {
            SDL_RenderFillRect(renderer_, &bar);
        }
    }
}

void WindowRenderer::setFullscreen(bool on) {
    if (window_ == nullptr || on == isFullscreen()) {
        return;
    }
    if (on) {
        // NOTE: not SDL's own fullscreen. That asks the window manager, and without one (a bare X
        // server, a kiosk) nobody answers while SDL already takes the window for the display's
        // size: the picture is then drawn for a window that never grew, and shows cut. A window
        // without borders moved over the display needs nobody's consent, with a manager or not.
        SDL_Rect display{};
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0) {
            return;
        }
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
        return;
    }
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    windowed_ = {};
}

bool WindowRenderer::isFullscreen() const {
    return window_ != nullptr && windowed_.w > 0;
}

bool WindowRenderer::handleEvent(const SDL_Event& event) {
    // A lost render-target texture does not concern us (we draw straight to the window); a lost
    // device takes every texture with it.
    if (scene_ != nullptr && event.type == SDL_RENDER_DEVICE_RESET) {
        // This also forgets the pictures that failed to load, so they are tried again.
        scene_->textures().dropAll();
        return true;
    }
    return false;
}

// Must run before the frame is presented. The surface has the output's exact size, so reading back
// the whole output fits it.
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
