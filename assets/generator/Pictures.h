#pragma once

#include <memory>

#include "Canvas.h"
#include "Manifest.h"

namespace assetgen {

// Draws one placeholder picture: a coloured shape with its word, a background with the scene's
// name and its layout guides, a transparent overlay, or the digit strip. Frames of a sequence carry
// their number in a badge and sit a little higher or lower than their neighbours, so an animation
// visibly moves.
std::unique_ptr<Canvas> renderPicture(const PictureEntry& entry, Fonts& fonts);

}  // namespace assetgen
