#include "game/app/toolkit/sSprite.h"

#include "engine/engine/Engine.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/trace/Trace.h"

namespace pantrio {

sSprite* sSprite::createWithSpriteFrameName(const std::string& frameName) {
    engine::SpriteFrame* frame = engine::frames().frameByName(frameName);
    if (frame == nullptr) {
        // Nothing to show, and nothing made; the trace still names what the game asked for.
        engine::trace().emit("missing", {{"what", "frame"}, {"name", frameName}});
        return nullptr;
    }
    return engine::autoreleased(new sSprite(), [&](sSprite* sprite) { return sprite->initWithFrame(frame); });
}

sSprite* sSprite::create() {
    return engine::autoreleased(new sSprite(), [](sSprite* sprite) { return sprite->init(); });
}

}  // namespace pantrio
