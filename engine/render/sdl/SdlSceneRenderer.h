#pragma once

#include <SDL.h>

#include "engine/core/Geometry.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/sdl/SdlDraw.h"
#include "engine/render/sdl/SdlTextures.h"

namespace engine {

class Director;
class TextureCache;

// What the off-screen and the window backends share: walk the scene, then submit the frame to one
// SDL renderer, whose textures it keeps. Presenting is left to the owner.
class SdlSceneRenderer {
public:
    SdlSceneRenderer(SDL_Renderer* renderer, TextureCache* cache);

    void draw(Director& director, Size output);
    void draw(const DrawList& list);

    [[nodiscard]] SdlTextures& textures() { return textures_; }

private:
    SDL_Renderer* renderer_;
    SdlTextures textures_;
    SceneDrawer walker_;
    DrawList frame_;
    SdlDraw submit_;
};

}  // namespace engine
