#pragma once

#include <string>

namespace engine {
class Engine;
}

// The one entry point of the screenshot module (the software renderer with SDL and SDL_image).
// The simulator loads it only when a script takes a screenshot, so that a run without one never
// maps the SDL family.
extern "C" {
using PantrioSimScreenshotFn = bool (*)(engine::Engine&, const std::string&, std::string&);
bool pantrio_sim_screenshot(engine::Engine& e, const std::string& file, std::string& error);
}

namespace pantrio::sim {
inline constexpr const char* kScreenshotModuleFile = "pantrio-sim-screenshot.so";
inline constexpr const char* kScreenshotSymbol = "pantrio_sim_screenshot";
}  // namespace pantrio::sim
