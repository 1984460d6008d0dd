/*
 * Walks the director's scene into a frame list reused between calls, then submits it to the
 * renderer, looking up SDL textures as the submission asks for them.
 */
#include "engine/render/sdl/SdlSceneRenderer.h"

namespace engine {

SdlSceneRenderer::SdlSceneRenderer(SDL_Renderer* renderer, TextureCache* cache)
    : renderer_(renderer), textures_(renderer, cache) {}

void SdlSceneRenderer::draw(Director& director, Size output) {
    frame_.clear();
    walker_.build(director, output, frame_);
    draw(frame_);
}

void SdlSceneRenderer::draw(const DrawList& list) {
    submit_.submit(renderer_, list, [this](const Texture& texture) { return textures_.get(texture); });
}

}  // namespace engine
