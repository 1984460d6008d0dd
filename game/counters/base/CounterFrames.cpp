/*
 * Builds frame names, looks the frames up in the shared cache and strings them into animations,
 * reporting each name that is not found.
 */
#include "game/counters/base/CounterFrames.h"

#include "engine/actions/Animation.h"
#include "engine/engine/Engine.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/trace/Trace.h"

namespace pantrio::counter_frames {

engine::SpriteFrame* frameOrMissing(const std::string& name) {
    engine::SpriteFrame* frame = engine::frames().frameByName(name);
    if (frame == nullptr) {
        engine::trace().emit("missing", {{"what", "frame"}, {"name", name}});
    }
    return frame;
}

std::string numbered(const std::string& prefix, int number, int digits) {
    std::string text = std::to_string(number);
    // Pads only shorter numbers: 7 with 3 digits becomes "007", 1234 stays as it is. The test also
    // keeps the unsigned subtraction from wrapping.
    if (text.size() < static_cast<std::size_t>(digits)) {
        text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
    }
    return prefix + text + ".png";
}

engine::Animation* animationOf(const std::vector<std::string>& names, float delay) {
    std::vector<engine::SpriteFrame*> frames;
    frames.reserve(names.size());
    for (const std::string& name : names) {
        // A null is pushed too, so later frames keep their place in time.
        frames.push_back(frameOrMissing(name));
    }
    return engine::Animation::create(frames, delay);
}

}  // namespace pantrio::counter_frames
