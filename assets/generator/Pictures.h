#pragma once

#include <memory>

#include "Canvas.h"
#include "Manifest.h"
#include "Symbols.h"

namespace assetgen {

// Draws one placeholder picture: a picture from the colour font, a coloured shape with its word, a background
// with the scene's name and its layout guides, a transparent overlay, or the digit strip. Frames of a
// sequence carry their number in a badge and sit a little higher or lower than their neighbours, so an
// animation visibly moves. A symbol is drawn from the colour font (docs/asset-pack.md).
std::unique_ptr<Canvas> renderPicture(const PictureEntry& entry, Fonts& fonts, SymbolFont& symbols);

}  // namespace assetgen
