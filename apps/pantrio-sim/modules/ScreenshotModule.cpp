/*
 * Passes the engine's director and textures to the software screenshot code and returns its result
 * unchanged.
 */
#include "apps/pantrio-sim/modules/ScreenshotModule.h"

#include "engine/engine/Engine.h"
#include "engine/render/software/Screenshot.h"

extern "C" bool pantrio_sim_screenshot(engine::Engine& e, const std::string& file, std::string& error) {
    return engine::drawScreenshot(e.director(), e.textures(), file, error);
}
