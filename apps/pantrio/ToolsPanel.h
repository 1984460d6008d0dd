#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apps/pantrio/AreaOverlay.h"
#include "apps/pantrio/SceneInspector.h"
#include "apps/pantrio/TextPainter.h"
#include "engine/core/Geometry.h"

namespace pantrio::player {

// What the player's tools show this frame, gathered by the player. Grouped by size, large first,
// so that the struct wastes little space; each field says which tool shows it.
struct ToolsView {
    // The overlay (F1), in the top-left corner.
    double framesPerSecond = 0;
    double updateMs = 0;  // the game's frame without its drawing
    double drawMs = 0;
    double simSeconds = 0;
    std::uint64_t frame = 0;
    SceneCounts counts;
    std::string layer;
    std::vector<std::string> sounds;  // the last sounds that started, the newest last
    // The spoken word's caption, drawn into the picture ("" none).
    std::string caption;
    // The running scene's touch and drop areas and buttons (F4), drawn into the picture.
    std::vector<AreaOutline> areas;
    // The time scale ([ and ]), in the overlay, and in the top-right corner when it is not 1x.
    std::string timeScale = "1x";
    // The node inspector (F2): the node's outline in output pixels, and what it is.
    std::optional<std::array<SDL_FPoint, 4>> outline;
    std::vector<std::string> nodeLines;
    // Its lines in the bottom-right corner instead of the bottom-left, away from a mouse on the
    // left (where every counter's lion stands).
    bool nodeLinesRight = false;
    // The scene picker's rows (F3).
    std::vector<std::string> picks;
    // The name a stand-in scene carries ("stand-in: seafood counter"), shown in the middle until
    // the real scene lands.
    std::string standIn;
    // A short note at the bottom (a saved screenshot, a recording started), while it lasts.
    std::string notice;
    std::optional<engine::Point> lastTouch;  // the overlay: in design points
    int selected = 0;                        // the scene picker's row
    // Which tools show, and what the overlay marks.
    bool stats = false;      // the overlay (F1)
    bool showAreas = false;  // the areas (F4)
    bool picking = false;    // the scene picker (F3)
    bool paused = false;     // "paused" in the top-right corner (P)
    bool recording = false;
    bool muted = false;
};

// Draws the tools over the game, each in a corner and small, so that the game stays in sight.
class ToolsPanel {
public:
    void draw(SDL_Renderer* renderer, engine::Size output, const ToolsView& view, TextPainter& text);
    // Which row of the scene picker is under a point of the output (pixels), if any.
    [[nodiscard]] std::optional<int> pickAt(engine::Point output, engine::Size area, std::size_t count) const;
};

}  // namespace pantrio::player
