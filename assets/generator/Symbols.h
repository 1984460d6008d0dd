#pragma once

#include <SDL.h>

#include <map>
#include <optional>
#include <string>

#include "Canvas.h"
#include "Manifest.h"

namespace assetgen {

// The colour picture font. It holds bitmaps of one size only (109, about 136 x 128 pixels a
// glyph), so each glyph run is rendered once at that size, trimmed to what it draws, and scaled
// from there.
class SymbolFont {
public:
    explicit SymbolFont(std::string path);
    ~SymbolFont();
    SymbolFont(const SymbolFont&) = delete;
    SymbolFont& operator=(const SymbolFont&) = delete;

    [[nodiscard]] const std::string& path() const { return path_; }
    // Opens the font on first use; false (with SDL_ttf's reason in TTF_GetError) when it cannot.
    bool open();
    // The first code point of the glyph that the font has no picture for ("U+1F6D8"), or nothing.
    // Variation selectors are left out: they only choose the colour form.
    std::optional<std::string> lacks(const Glyph& glyph);
    // The trimmed RGBA32 picture of a glyph's run (or of the generator's drawing it names, see
    // Drawings.h), turned as the glyph says, or null when it cannot be drawn.
    const SDL_Surface* glyph(const Glyph& glyph);

private:
    std::string path_;
    TTF_Font* font_ = nullptr;
    bool tried_ = false;
    std::map<std::pair<std::string, int>, SDL_Surface*> glyphs_;
};

struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;  // top-left origin
};

// Draws a glyph as large as it fits in the box (pixels, top-left origin), centred and keeping its
// proportions, with its turn, flip and tint. Gives the pixels it covers, or nothing when the font
// cannot draw it.
std::optional<PixelBox> drawGlyph(Canvas& canvas, SymbolFont& font, const Glyph& glyph, double x, double y,
                                  double w, double h);

}  // namespace assetgen
