#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Action;
class Animation;
class Node;
class SpriteFrame;
}  // namespace engine

namespace pantrio::frame_kit {

// A loaded frame by name; a missing one gives null and one `missing` event in the trace, so that a
// scene asking for a frame no atlas holds shows up in every run.
engine::SpriteFrame* frameOrMissing(const std::string& name);

// "<prefix><number><suffix>" with the number zero-padded to `digits`: numbered("s97_", 7) is
// "s97_7.png", numbered("s90Balloon", 3, 4) "s90Balloon0003.png", numbered("s97Button_", 2, 1,
// "b.png") "s97Button_2b.png".
[[nodiscard]] std::string numbered(std::string_view prefix, int number, int digits = 1,
                                   std::string_view suffix = ".png");

// The names numbered(prefix, n, digits) for each of `numbers`, in order.
[[nodiscard]] std::vector<std::string> numberedNames(std::string_view prefix, const std::vector<int>& numbers,
                                                     int digits = 1);

// An animation of the named frames, `delay` seconds each; a missing frame keeps its time slot (the
// frame before it stays on screen).
engine::Animation* animationOf(const std::vector<std::string>& names, float delay);

// What one frame sequence plays: each scene gives its own frames and timing.
struct FrameRun {
    std::vector<std::string> frames;
    float delay = 0.1f;          // seconds a frame
    bool forever = false;        // repeat until stopped; `then` never runs
    std::function<void()> then;  // after the last frame of a run that ends
};

// The one frame-sequence action of the game: the frames as one animate step (followed by `then`),
// repeated for ever when asked, run on `node` beside its other actions. Returns the action run.
//
//   frame_kit::play(lion, {frame_kit::numberedNames("s65say", {1, 2, 3}), 0.1f, false, [this] { wait(); }});
engine::Action* play(engine::Node* node, FrameRun run);

}  // namespace pantrio::frame_kit
