#pragma once

#include <string>

namespace engine {

class FileUtils;
class SpriteFrameCache;
class TextureCache;

// Lets go of the pictures nothing shows: the atlases kept for later visits first (their pictures
// are then only the texture cache's), then every texture nothing holds. A memory warning, a lost
// context and a change of pack all start here.
void dropUnusedPictures(TextureCache& textures, SpriteFrameCache& frames);

// The pictures once more from their files, for every renderer: after the rendering context was
// lost (the GPU's copies are gone) or the asset pack changed. The atlases kept for later visits go
// rather than come back, and so do the textures nothing holds; what the scenes hold is loaded
// again by each renderer when it next draws it.
void reloadPictures(TextureCache& textures, SpriteFrameCache& frames);

// Takes the pictures, lists and sounds from another asset pack while the game runs: another look
// of the same pack (the player's labelled and child's looks). The nodes keep their textures and
// frames, which then draw from the new pack's files, so nothing of the game's state changes, only
// what is drawn. Refused with the reason ("" when done) when the new pack does not hold every
// picture in use at its size and every loaded atlas list with its frames in the same places: a
// sprite keeps its frame's rectangle. A refused switch leaves the old pack in use.
//
//   std::string problem = switchAssetPack(files, textures, frames, "/opt/pantrio/pack-child/");
[[nodiscard]] std::string switchAssetPack(FileUtils& files, TextureCache& textures, SpriteFrameCache& frames,
                                          const std::string& assetsDir);

}  // namespace engine
