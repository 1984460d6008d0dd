#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/director/Renderer.h"

namespace engine {

class SdlSceneRenderer;
class TextureCache;

struct WindowOptions {
    std::string title = "Pantrio";
    int width = 1280;  // window size in screen coordinates
    int height = 768;
    bool resizable = true;
    bool vsync = true;
    bool software = false;  // skip the accelerated renderer
};

// An SDL window drawn through SDL's OpenGL renderer (a real GPU, or llvmpipe), or through SDL's
// software renderer when no accelerated one can be made. `drawFrame` draws and presents; the design
// area keeps its shape in a window of another one (letterboxed, black bars). Without a display it
// does not open: SDL's offscreen and dummy drivers are used only when SDL_VIDEODRIVER names them.
//
//   WindowRenderer window(&engine.textures(), {});
//   if (!window.isOpen()) { ... }
//   engine.director().setRenderer(&window);
class WindowRenderer final : public Renderer {
public:
    WindowRenderer(TextureCache* textures, const WindowOptions& options);
    ~WindowRenderer() override;

    [[nodiscard]] bool isOpen() const { return renderer_ != nullptr; }
    // The SDL render driver in use ("opengl", "software", ...).
    [[nodiscard]] const std::string& driver() const { return driver_; }
    [[nodiscard]] SDL_Window* window() const { return window_; }
    [[nodiscard]] Uint32 windowId() const;

    // Drawable pixels (may differ from the window size on high-density screens).
    [[nodiscard]] Size outputSize() const;
    // The window in the coordinates of mouse events.
    [[nodiscard]] Size windowSize() const;

    void drawFrame(Director& director) override;

    // Covers the display (letterboxed), and gives the window its size and place back, with or
    // without a window manager to do it.
    void setFullscreen(bool on);
    [[nodiscard]] bool isFullscreen() const;

    // Drawn over every frame, in output pixels, as part of the picture (what stands for the host's
    // own screens, say): screenshots show it.
    using Overlay = std::function<void(SDL_Renderer* renderer, Size output)>;
    void setOverlay(Overlay overlay) { overlay_ = std::move(overlay); }
    // Drawn over that, after a screenshot has been read: tool panels that are not the picture.
    void setPanels(Overlay panels) { panels_ = std::move(panels); }

    // Lets the renderer see window events: a reset render device means its textures are gone.
    // True when that happened (the game's context-lost path should follow).
    bool handleEvent(const SDL_Event& event);

    // Saves the next frame drawn as an opaque PNG, with the overlay and without the panels (read
    // back before the panels are drawn and the frame presented, since the back buffer is undefined
    // afterwards). `done` hears whether it was saved.
    void requestScreenshot(std::string path, std::function<void(bool saved)> done = {}) {
        screenshotPath_ = std::move(path);
        screenshotDone_ = std::move(done);
    }

private:
    TextureCache* textures_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool saveScreenshot(const std::string& path) const;
    void fillBars(const SDL_Rect& area, Size output) const;

    std::string driver_;
    SDL_Rect windowed_{};  // the window's place and size before fullscreen (w 0: not fullscreen)
    std::string screenshotPath_;
    std::function<void(bool)> screenshotDone_;
    Overlay overlay_;
    Overlay panels_;
    std::unique_ptr<SdlSceneRenderer> scene_;
};

}  // namespace engine
