#include "engine/render/software/Screenshot.h"

#include <SDL.h>

#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/render/software/SoftwareRenderer.h"

namespace engine {

bool drawScreenshot(Engine& engine, const std::string& file, std::string& error) {
    Size size = engine.director().frameSize();
    if (size.width <= 0 || size.height <= 0) {
        size = engine.director().designSize();
    }
    // A renderer of its own for each picture: its textures go with it, long before the engine's
    // texture cache does.
    SoftwareRenderer renderer(&engine.textures(), size);
    if (!renderer.isReady()) {
        error = "cannot make a picture of " + std::to_string(static_cast<int>(size.width)) + "x" +
                std::to_string(static_cast<int>(size.height)) + " pixels";
        return false;
    }
    renderer.drawFrame(engine.director());
    if (!renderer.savePng(file)) {
        error = "cannot write the picture '" + file + "': " + SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace engine
