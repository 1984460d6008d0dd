/*
 * Builds frames, which hold a texture reference and the geometry of one piece of it; the values
 * are stored as given, without checks.
 */
#include "engine/resources/SpriteFrame.h"

#include "engine/resources/Texture.h"

namespace engine {

SpriteFrame::SpriteFrame(Texture* texture, Rect rect, bool rotated, Point offset, Size originalSize)
    : texture_(texture), rect_(rect), rotated_(rotated), offset_(offset), originalSize_(originalSize) {}

SpriteFrame::~SpriteFrame() = default;

SpriteFrame* SpriteFrame::create(Texture* texture, Rect rectInPixels, bool rotated, Point offset,
                                 Size originalSize) {
    return autoreleased(new SpriteFrame(texture, rectInPixels, rotated, offset, originalSize));
}

// The original size is the rectangle's own, so a 64 by 32 rectangle gives a 64 by 32 sprite.
SpriteFrame* SpriteFrame::create(Texture* texture, Rect rectInPixels) {
    return create(texture, rectInPixels, false, {}, rectInPixels.size);
}

Texture* SpriteFrame::texture() const {
    return texture_.get();
}

}  // namespace engine
