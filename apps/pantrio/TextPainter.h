#pragma once

#include <SDL.h>

#include <map>
#include <string>

#include "engine/core/Geometry.h"

typedef struct _TTF_Font TTF_Font;

namespace pantrio::player {

// Words drawn over the game by the player's own panels: DejaVu Sans through SDL_ttf, each text
// kept as a texture while it is shown. Without the font nothing is drawn (the panels still show).
class TextPainter {
public:
    enum class Align { Centre, Left };

    TextPainter();
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // Starts a frame on this renderer and output: textures of another renderer, and fonts of
    // another output size (a window being resized), are let go.
    void begin(SDL_Renderer* renderer, engine::Size output);
    // Draws a line of text at (x, y): its centre, or its top-left corner. Returns its width.
    float draw(const std::string& text, int size, float x, float y, SDL_Color color,
               Align align = Align::Centre);
    // The renderer lost its textures.
    void dropTextures();

private:
    TTF_Font* font(int size);
    void closeFonts();

    bool ttf_ = false;
    std::map<int, TTF_Font*> fonts_;
    SDL_Renderer* renderer_ = nullptr;
    engine::Size area_;
    std::map<std::string, SDL_Texture*> texts_;
};

}  // namespace pantrio::player
