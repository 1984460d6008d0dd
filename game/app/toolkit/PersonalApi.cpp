#include "game/app/toolkit/PersonalApi.h"

#include "engine/actions/Animation.h"
#include "engine/actions/Composite.h"
#include "engine/engine/Engine.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/trace/Trace.h"

namespace pantrio {
namespace {

constexpr unsigned kBatchCapacity = 29;

engine::SpriteFrame* frameOrMissing(const std::string& name) {
    engine::SpriteFrame* frame = engine::frames().frameByName(name);
    if (frame == nullptr) {
        engine::trace().emit("missing", {{"what", "frame"}, {"name", name}});
    }
    return frame;
}

}  // namespace

engine::SpriteBatchNode* PersonalApi::addBatchNode(const std::string& name, engine::Node* layer) {
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create(name + ".png", kBatchCapacity);
    layer->addChild(batch, 0);
    engine::frames().addFramesFromFile(name + ".plist");
    return batch;
}

std::string PersonalApi::frameName(const std::string& base, int number) {
    return base + std::to_string(number) + ".png";
}

std::vector<int> PersonalApi::frameNumbers(int count, bool reverse) {
    std::vector<int> numbers;
    for (int k = 1; k <= count; ++k) {
        numbers.push_back(reverse ? count + 1 - k : k);
    }
    return numbers;
}

engine::Animation* PersonalApi::frameAnimation(const std::string& base, const std::vector<int>& numbers,
                                               float delay) {
    std::vector<engine::SpriteFrame*> frames;
    frames.reserve(numbers.size());
    for (int number : numbers) {
        // A frame that is not loaded keeps its time slot (the previous frame stays on screen).
        frames.push_back(frameOrMissing(frameName(base, number)));
    }
    return engine::Animation::create(frames, delay);
}

engine::Action* PersonalApi::runFrameAnimation(engine::Animation* animation, engine::Node* node,
                                               bool repeatForever) {
    engine::FiniteTimeAction* once = engine::Sequence::create({engine::Animate::create(animation)});
    engine::Action* action = once;
    if (repeatForever) {
        action = engine::RepeatForever::create(once);
    }
    return node->runAction(action);
}

engine::Action* PersonalApi::init_Action(const std::string& base, int count, engine::Sprite* node,
                                         bool repeatForever, int reverse, float delay) {
    return runFrameAnimation(frameAnimation(base, frameNumbers(count, reverse != 0), delay), node,
                             repeatForever);
}

}  // namespace pantrio
