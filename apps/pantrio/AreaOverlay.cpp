/*
 * Gathers the places of a scene that take touches as outlines in output pixels, and paints them.
 * sceneAreas() asks the scene's direct children for the areas they state, then walks the whole
 * tree for menu items. drawAreas() works from that list alone and does not look at the scene
 * again, so the list has to be rebuilt when nodes move or the letterbox changes.
 */
#include "apps/pantrio/AreaOverlay.h"

#include <algorithm>

#include "apps/pantrio/SceneInspector.h"
#include "engine/scene/Node.h"
#include "engine/ui/MenuItem.h"
#include "game/app/toolkit/TouchAreas.h"

namespace pantrio::player {
namespace {

constexpr SDL_Color kTap{60, 200, 255, 255};
constexpr SDL_Color kDrop{255, 150, 30, 255};
constexpr Uint8 kTint = 60;

SDL_FPoint pixel(const engine::Letterbox& box, engine::Point design) {
    const engine::Point p = box.designToPixel(design);
    return {p.x, p.y};
}

void addButtons(const engine::Node& node, const engine::Letterbox& box, std::vector<AreaOutline>& out) {
    // A hidden node ends the walk for its whole branch, since its children are not shown either. A
    // disabled item only loses its own outline; its children are still searched.
    if (!node.isVisible()) {
        return;
    }
    if (const auto* item = dynamic_cast<const engine::MenuItem*>(&node);
        item != nullptr && item->isEnabled()) {
        const auto corners = worldCorners(node);
        AreaOutline area;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            area.corners[i] = pixel(box, corners[i]);
        }
        area.name = "button";
        out.push_back(std::move(area));
    }
    for (const auto& child : node.children()) {
        addButtons(*child, box, out);
    }
}

}  // namespace

std::vector<AreaOutline> sceneAreas(const engine::Node& scene, const engine::Letterbox& box) {
    std::vector<AreaOutline> out;
    for (const auto& layer : scene.children()) {
        const auto* stated = dynamic_cast<const pantrio::TouchAreas*>(layer.get());
        if (stated == nullptr || !layer->isVisible()) {
            continue;
        }
        std::vector<pantrio::TouchArea> areas;
        stated->touchAreas(areas);
        for (const pantrio::TouchArea& a : areas) {
            const engine::Rect& r = a.rect;
            const engine::Point corners[4] = {
                {r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}};
            AreaOutline area;
            for (std::size_t i = 0; i < 4; ++i) {
                // Stated areas are in the layer's own coordinates, so each corner goes from layer
                // to world to pixel.
                area.corners[i] = pixel(box, layer->convertToWorldSpace(corners[i]));
            }
            area.name = a.name;
            area.drop = a.kind == pantrio::TouchArea::Kind::Drop;
            out.push_back(std::move(area));
        }
    }
    // Buttons come last in the list and are therefore painted over the stated areas.
    addButtons(scene, box, out);
    return out;
}

void drawAreas(SDL_Renderer* renderer, engine::Size output, const std::vector<AreaOutline>& areas,
               TextPainter& text) {
    // The scale follows the tighter side but does not fall below 0.75, to keep names readable. An
    // output of 1920x1080 gives min(1.5, 1.41) = 1.41 and text of size 19; 640x384 gives 0.5,
    // raised to 0.75, and size 10.
    const float u = std::max(0.75f, std::min(output.width / 1280.0f, output.height / 768.0f));
    for (const AreaOutline& area : areas) {
        // Taking the least and greatest of all four corners makes the result independent of their
        // order and of which way the y axis runs.
        const SDL_Color c = area.drop ? kDrop : kTap;
        // Areas stand straight on the screen (the game turns no layer): their bounds are them.
        const float x =
            std::min({area.corners[0].x, area.corners[1].x, area.corners[2].x, area.corners[3].x});
        const float y =
            std::min({area.corners[0].y, area.corners[1].y, area.corners[2].y, area.corners[3].y});
        const float right =
            std::max({area.corners[0].x, area.corners[1].x, area.corners[2].x, area.corners[3].x});
        const float bottom =
            std::max({area.corners[0].y, area.corners[1].y, area.corners[2].y, area.corners[3].y});
        const SDL_FRect bounds{x, y, right - x, bottom - y};
        // Without blending the fill would ignore its alpha of 60 and cover the picture completely.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, kTint);
        SDL_RenderFillRectF(renderer, &bounds);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
        SDL_RenderDrawRectF(renderer, &bounds);
        text.draw(area.name, static_cast<int>(14 * u), x + 4 * u, y + 2 * u, c, TextPainter::Align::Left);
    }
}

}  // namespace pantrio::player
