#pragma once

#include <string>
#include <unordered_map>

#include "engine/director/Renderer.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"

namespace engine {

class Texture;
class TextureCache;

// Draws the running scene into a page's canvas with WebGL 2, through the GLES2 interface: the
// canvas follows its size on the page (in device pixels) and shows the design area letterboxed in
// it. Textures are decoded from the asset files on first use and kept by texture id until the
// texture cache removes or reloads the picture.
//
//   WebGlRenderer renderer("#canvas", &engine.textures());
//   if (renderer.ready()) engine.director().setRenderer(&renderer);
class WebGlRenderer final : public Renderer {
public:
    WebGlRenderer(std::string canvas, TextureCache* cache);
    ~WebGlRenderer() override;
    WebGlRenderer(const WebGlRenderer&) = delete;
    WebGlRenderer& operator=(const WebGlRenderer&) = delete;

    // False when the page gave no WebGL 2 context (the game then runs without pictures).
    [[nodiscard]] bool ready() const { return context_ > 0; }
    void drawFrame(Director& director) override;
    // The context was lost and given back: everything on the GPU is made again on the next frame.
    void contextRestored();

private:
    bool makeProgram();
    unsigned textureFor(const Texture& texture);
    void dropTexture(unsigned textureId);
    void dropTextures();
    void submit(const DrawList& list, int areaX, int areaY, int bufferHeight);

    std::string canvas_;
    TextureCache* cache_;
    int listener_ = -1;
    int context_ = 0;
    unsigned program_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    unsigned blank_ = 0;  // a white pixel: colour quads and pictures that cannot be read
    int sizeUniform_ = -1;
    std::unordered_map<unsigned, unsigned> textures_;
    SceneDrawer drawer_;
    DrawList frame_;
};

}  // namespace engine
