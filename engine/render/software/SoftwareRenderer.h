#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/director/Renderer.h"

namespace engine {

class SdlSceneRenderer;
class TextureCache;

// Draws into an RGBA surface in memory with SDL's software renderer: no display, no SDL_Init.
// Slow for many tinted or turned sprites, so it suits screenshots and tests rather than 60 fps.
//
//   SoftwareRenderer shot(&engine.textures(), {1280, 768});
//   shot.drawFrame(engine.director());
//   shot.savePng("menu.png");
class SoftwareRenderer final : public Renderer {
public:
    SoftwareRenderer(TextureCache* textures, Size pixels);
    ~SoftwareRenderer() override;

    [[nodiscard]] bool isReady() const { return renderer_ != nullptr; }
    [[nodiscard]] Size size() const;
    // A new surface of another size; textures load again when next drawn.
    void resize(Size pixels);

    void drawFrame(Director& director) override;

    // The pixel at (x, y), top-left origin; transparent black outside the surface.
    [[nodiscard]] Color4B pixel(int x, int y) const;
    // Writes the surface as an opaque PNG. False (with a message on stderr) when it cannot.
    bool savePng(const std::string& path) const;

    // The number of texture files loaded so far (each texture once, again after a lost context).
    [[nodiscard]] unsigned long textureLoads() const;

private:
    void create(Size pixels);
    void destroy();

    TextureCache* textures_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlSceneRenderer> scene_;
};

// Writes an RGBA surface as a PNG with every pixel made opaque (SDL's blending leaves alpha just
// under 255 where it mixed, which viewers show as faintly see-through).
bool saveOpaquePng(SDL_Surface* surface, const std::string& path);

}  // namespace engine
