/*
 * Turns frame names into running animations: numbered builds the names, animationOf looks each one
 * up through frameOrMissing, and play wraps the result in an action and runs it on the node. A
 * name the cache lacks is traced and carried on as null, so a missing picture doesn't stop the
 * sequence.
 */
#include "game/app/toolkit/Frames.h"

#include <utility>

#include "engine/actions/Animation.h"
#include "engine/actions/Composite.h"
#include "engine/actions/InstantActions.h"
#include "engine/engine/Engine.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "engine/trace/Trace.h"

namespace pantrio::frame_kit {

engine::SpriteFrame* frameOrMissing(const std::string& name) {
    engine::SpriteFrame* frame = engine::frames().frameByName(name);
    if (frame == nullptr) {
        engine::trace().emit("missing", {{"what", "frame"}, {"name", name}});
    }
    return frame;
}

std::string numbered(std::string_view prefix, int number, int digits, std::string_view suffix) {
    std::string text = std::to_string(number);
    // Pads only, never cuts: 12 with one digit stays "12", and 3 with four digits gets three
    // zeros. A negative digits would turn into a huge width in the cast.
    if (text.size() < static_cast<std::size_t>(digits)) {
        text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
    }
    std::string name(prefix);
    name += text;
    name += suffix;
    return name;
}

std::vector<std::string> numberedNames(std::string_view prefix, const std::vector<int>& numbers, int digits) {
    std::vector<std::string> names;
    names.reserve(numbers.size());
    for (int number : numbers) {
        names.push_back(numbered(prefix, number, digits));
    }
    return names;
}

engine::Animation* animationOf(const std::vector<std::string>& names, float delay) {
    std::vector<engine::SpriteFrame*> frames;
    frames.reserve(names.size());
    for (const std::string& name : names) {
        // Null is pushed too, so three names at 0.1 s still last 0.3 s when one is missing.
        frames.push_back(frameOrMissing(name));
    }
    return engine::Animation::create(frames, delay);
}

engine::Action* play(engine::Node* node, FrameRun run) {
    engine::FiniteTimeAction* animate = engine::Animate::create(animationOf(run.frames, run.delay));
    // Tested before run.then, so a callback given together with forever is dropped.
    if (run.forever) {
        return node->runAction(engine::RepeatForever::create(engine::Sequence::create({animate})));
    }
    if (run.then) {
        return node->runAction(
            engine::Sequence::create({animate, engine::CallFunc::create(std::move(run.then))}));
    }
    return node->runAction(engine::Sequence::create({animate}));
}

}  // namespace pantrio::frame_kit
