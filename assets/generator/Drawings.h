#pragma once

#include <SDL.h>

#include <string>

namespace assetgen {

// Pictures the generator draws from shapes, for objects the colour font has no whole picture of
// (its clam is an oyster with a pearl; its purse is cut flat at the bottom). Each is drawn on a
// glyph's canvas (136 x 128 pixels) and then used as a glyph would be: trimmed, fitted, flipped,
// tinted.

// Whether a drawing of that name exists ("clam", "purse").
[[nodiscard]] bool hasDrawing(const std::string& name);
// A new RGBA32 surface with the drawing (the caller frees it), or null for an unknown name.
SDL_Surface* drawDrawing(const std::string& name);

}  // namespace assetgen
