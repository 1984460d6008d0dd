/*
 * Checks a candidate pack against the pictures and atlas lists in use before `files` is pointed at
 * it, so a refusal needs no undoing.
 */
#include "engine/resources/PackSwitch.h"

#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace engine {

void dropUnusedPictures(TextureCache& textures, SpriteFrameCache& frames) {
    frames.dropKept();
    textures.removeUnusedTextures();
}

void reloadPictures(TextureCache& textures, SpriteFrameCache& frames) {
    dropUnusedPictures(textures, frames);
    textures.reloadAll();
}

std::string switchAssetPack(FileUtils& files, TextureCache& textures, SpriteFrameCache& frames,
                            const std::string& assetsDir) {
    const FileUtils other(assetsDir, files.writablePath());
    // Emptiness is tested first because `isFolder` takes a path that is not absolute from the
    // writable folder.
    if (other.assetsPath().empty() || !other.isFolder(other.assetsPath())) {
        return "there is no asset pack folder '" + assetsDir + "'";
    }
    // What nobody holds need not be in the new pack; a kept atlas would come back with the old
    // pack's rectangles.
    dropUnusedPictures(textures, frames);
    if (std::string problem = textures.differenceIn(other); !problem.empty()) {
        return problem;
    }
    if (std::string problem = frames.differenceIn(other); !problem.empty()) {
        return problem;
    }
    // No refusal comes after this point. The lookups change first, so that names looked up through
    // `files` from here on are found in the new pack.
    files.setAssetsPath(assetsDir);
    textures.relocateAll();
    reloadPictures(textures, frames);
    return {};
}

}  // namespace engine
