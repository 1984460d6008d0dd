#pragma once

#include <SDL.h>

#include <map>
#include <string>

#include "engine/core/Geometry.h"

typedef struct _TTF_Font TTF_Font;

namespace pantrio::player {

// What the player itself draws over the game: the title card that stands for the opening video and
// the exit dialog that stands for the host's. Words come from DejaVu Sans through SDL_ttf; without
// the font the panels still show, without words.
class Overlay {
public:
    enum class Choice { None, Leave, Stay };

    Overlay();
    ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    void setTitleCard(bool on) { titleCard_ = on; }
    [[nodiscard]] bool titleCard() const { return titleCard_; }
    void setExitDialog(bool open) { exitDialog_ = open; }
    [[nodiscard]] bool exitDialog() const { return exitDialog_; }

    // Which button of the open exit dialog is under a point of the window (window coordinates).
    [[nodiscard]] Choice choiceAt(engine::Point window, engine::Size windowSize) const;

    // Draws over the frame, in output pixels.
    void draw(SDL_Renderer* renderer, engine::Size output);
    // The renderer lost its textures.
    void dropTextures();

private:
    struct Layout {
        SDL_FRect panel, leave, stay;
    };
    static Layout layout(engine::Size area);
    void drawText(SDL_Renderer* renderer, const std::string& text, int size, float centreX, float centreY,
                  SDL_Color color);
    TTF_Font* font(int size);
    void closeFonts();

    bool titleCard_ = false;
    bool exitDialog_ = false;
    bool ttf_ = false;
    std::map<int, TTF_Font*> fonts_;
    SDL_Renderer* textRenderer_ = nullptr;
    engine::Size textArea_;  // the output the cached fonts and words were made for
    std::map<std::string, SDL_Texture*> texts_;
};

}  // namespace pantrio::player
