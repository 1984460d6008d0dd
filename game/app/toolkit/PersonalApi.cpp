/*
 * Loads an atlas's picture and frames, and plays numbered frame sequences by handing the names and
 * timing to frame_kit::play.
 */
#include "game/app/toolkit/PersonalApi.h"

#include "engine/engine/Engine.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/app/toolkit/Frames.h"

namespace pantrio {
namespace {

constexpr unsigned kBatchCapacity = 29;

}  // namespace

engine::SpriteBatchNode* PersonalApi::addBatchNode(const std::string& name, engine::Node* layer) {
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create(name + ".png", kBatchCapacity);
    layer->addChild(batch, 0);
    engine::frames().addFramesFromFile(name + ".plist");
    return batch;
}

std::string PersonalApi::frameName(const std::string& base, int number) {
    return frame_kit::numbered(base, number);
}

std::vector<int> PersonalApi::frameNumbers(int count, bool reverse) {
    std::vector<int> numbers;
    for (int k = 1; k <= count; ++k) {
        // With count 3, reverse gives 3, 2, 1 as k runs from 1 to 3. A count of zero or less gives
        // an empty list.
        numbers.push_back(reverse ? count + 1 - k : k);
    }
    return numbers;
}

engine::Action* PersonalApi::init_Action(const std::string& base, int count, engine::Sprite* node,
                                         bool repeatForever, int reverse, float delay) {
    // The empty last field means no callback: a caller that needs one after the last frame goes to
    // frame_kit::play itself.
    return frame_kit::play(
        node, {frame_kit::numberedNames(base, frameNumbers(count, reverse != 0)), delay, repeatForever, {}});
}

}  // namespace pantrio
