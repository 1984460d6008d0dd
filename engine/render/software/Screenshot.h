#pragma once

#include <string>

namespace engine {

class Director;
class TextureCache;

// Draws what the director shows now (running scene and fade) into a PNG of the view's frame size,
// with the software backend: no display needed. False with `error` set when it cannot. This is the
// simulator's `screenshot` hook:
//
//   drawScreenshot(engine.director(), engine.textures(), "entrance.png", error);
bool drawScreenshot(Director& director, TextureCache& textures, const std::string& file, std::string& error);

}  // namespace engine
