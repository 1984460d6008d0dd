#pragma once

#include <string>
#include <vector>

namespace engine {
class Animation;
class SpriteFrame;
}  // namespace engine

namespace pantrio::counter_frames {

// A loaded frame by name; a missing one gives null and one `missing` event, like a sprite made from
// it would.
engine::SpriteFrame* frameOrMissing(const std::string& name);

// "<prefix><number>.png" with the number zero-padded to `digits`.
[[nodiscard]] std::string numbered(const std::string& prefix, int number, int digits = 1);

// An animation of the named frames, `delay` seconds each; a missing frame keeps its time slot.
engine::Animation* animationOf(const std::vector<std::string>& names, float delay);

}  // namespace pantrio::counter_frames
