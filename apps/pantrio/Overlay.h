#pragma once

#include <SDL.h>

#include <string>

#include "apps/pantrio/TextPainter.h"
#include "engine/core/Geometry.h"

namespace pantrio::player {

// What the player itself draws over the game: the title card that stands for the opening video and
// the exit dialog that stands for the host's.
class Overlay {
public:
    enum class Choice { None, Leave, Stay };

    void setTitleCard(bool on) { titleCard_ = on; }
    [[nodiscard]] bool titleCard() const { return titleCard_; }
    void setExitDialog(bool open) { exitDialog_ = open; }
    [[nodiscard]] bool exitDialog() const { return exitDialog_; }

    // Which button of the open exit dialog is under a point of the window (window coordinates).
    [[nodiscard]] Choice choiceAt(engine::Point window, engine::Size windowSize) const;

    // Draws over the frame, in output pixels, with the player's words.
    void draw(SDL_Renderer* renderer, engine::Size output, TextPainter& text) const;

private:
    struct Layout {
        SDL_FRect panel, leave, stay;
    };
    static Layout layout(engine::Size area);

    bool titleCard_ = false;
    bool exitDialog_ = false;
};

}  // namespace pantrio::player
