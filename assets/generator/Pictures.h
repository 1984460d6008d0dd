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
//
// The labelled look is the maker's: slot names on the layout panels, the scene's name on its
// background, roles under a button's word and frame numbers. The child's look draws the same
// pictures at the same sizes without them, keeping the words a child reads (cards, buttons,
// sentences, captions).
enum class Look { labelled, child };

std::unique_ptr<Canvas> renderPicture(const PictureEntry& entry, Fonts& fonts, SymbolFont& symbols,
                                      Look look = Look::labelled);

}  // namespace assetgen
