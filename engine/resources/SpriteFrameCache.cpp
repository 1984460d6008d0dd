#include "engine/resources/SpriteFrameCache.h"

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"

namespace engine {

// Filled in once the scene's SpriteFrame exists.
struct SpriteFrameCache::State {};

SpriteFrameCache::SpriteFrameCache(FileUtils& files, TextureCache& textures, Log& log)
    : files_(files), textures_(textures), log_(log), state_(std::make_unique<State>()) {}

SpriteFrameCache::~SpriteFrameCache() = default;

bool SpriteFrameCache::addFramesFromFile(const std::string& plistName) {
    log_.line("frames: cannot read " + plistName + ": not supported yet");
    return false;
}

void SpriteFrameCache::removeFramesFromFile(const std::string&) {}
SpriteFrame* SpriteFrameCache::frameByName(const std::string&) const {
    return nullptr;
}
void SpriteFrameCache::addFrame(SpriteFrame*, const std::string&) {}
void SpriteFrameCache::removeFrameByName(const std::string&) {}
void SpriteFrameCache::removeAllFrames() {}
std::size_t SpriteFrameCache::count() const {
    return 0;
}

}  // namespace engine
