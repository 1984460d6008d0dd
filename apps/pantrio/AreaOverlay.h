#pragma once

#include <SDL.h>

#include <array>
#include <string>
#include <vector>

#include "apps/pantrio/TextPainter.h"
#include "engine/render/Letterbox.h"

namespace engine {
class Node;
}

namespace pantrio::player {

// A touch or drop area of the running scene, in output pixels.
struct AreaOutline {
    std::array<SDL_FPoint, 4> corners;  // bottom left, bottom right, top right, top left
    std::string name;
    bool drop = false;  // a drop area (else a tap area or a button)
};

// The areas a maker sees with F4: those the scene's layers state (TouchAreas), and every enabled,
// visible button (menu item) of the scene, carried to the output through the letterbox.
[[nodiscard]] std::vector<AreaOutline> sceneAreas(const engine::Node& scene, const engine::Letterbox& box);

// Draws them into the picture: a tinted rectangle with its name (drop areas in another colour), so
// that a screenshot shows them too.
void drawAreas(SDL_Renderer* renderer, engine::Size output, const std::vector<AreaOutline>& areas,
               TextPainter& text);

}  // namespace pantrio::player
