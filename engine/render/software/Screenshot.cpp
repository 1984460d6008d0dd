#include "engine/render/software/Screenshot.h"

#include <SDL.h>

#include "engine/director/Director.h"
#include "engine/render/software/SoftwareRenderer.h"

namespace engine {

bool drawScreenshot(Director& director, TextureCache& textures, const std::string& file, std::string& error) {
    Size size = director.frameSize();
    if (size.width <= 0 || size.height <= 0) {
        size = director.designSize();
    }
    // A renderer of its own for each picture: its textures go with it, long before the engine's
    // texture cache does.
    SoftwareRenderer renderer(&textures, size);
    if (!renderer.isReady()) {
        error = "cannot make a picture of " + std::to_string(static_cast<int>(size.width)) + "x" +
                std::to_string(static_cast<int>(size.height)) + " pixels";
        return false;
    }
    renderer.drawFrame(director);
    if (!renderer.savePng(file)) {
        error = "cannot write the picture '" + file + "': " + SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace engine
