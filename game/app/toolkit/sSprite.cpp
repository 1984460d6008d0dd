#include "game/app/toolkit/sSprite.h"

#include "game/app/toolkit/Frames.h"

namespace pantrio {

sSprite* sSprite::createWithSpriteFrameName(const std::string& frameName) {
    engine::SpriteFrame* frame = frame_kit::frameOrMissing(frameName);
    if (frame == nullptr) {
        // Nothing to show, and nothing made; the trace still names what the game asked for.
        return nullptr;
    }
    return engine::autoreleased(new sSprite(), [&](sSprite* sprite) { return sprite->initWithFrame(frame); });
}

sSprite* sSprite::create() {
    return engine::autoreleased(new sSprite(), [](sSprite* sprite) { return sprite->init(); });
}

}  // namespace pantrio
