#pragma once

#include <string>

namespace engine {

class Engine;

// Draws what the engine's director shows now (running scene and fade) into a PNG of the view's
// frame size, with the software backend: no display needed. False with `error` set when it cannot.
// This is the simulator's `screenshot` hook:
//
//   return pantrio::sim::runMain(args, engine::drawScreenshot);
bool drawScreenshot(Engine& engine, const std::string& file, std::string& error);

}  // namespace engine
