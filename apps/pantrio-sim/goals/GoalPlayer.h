#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {
class Engine;
class Node;
}  // namespace engine

namespace pantrio::sim {

class MonkeyInput;

// What a goal player sees on its turn: the running scene's layer, the simulated time, and the trace
// lines written since its last turn (what the game said and played: the quiz's word, say).
struct GoalView {
    engine::Engine& engine;
    const engine::Node& layer;
    double now;         // simulated seconds since boot
    double visitStart;  // when the layer began to run
    std::span<const std::string> trace;
};

// Plays one scene the way a child who knows the game plays it: towards the scene's own goal (goods
// on the scale and pay, every coin into the drawer, the word that the lion says). The monkey makes a
// new player for each visit it decides to play straight and asks it for steps until the scene
// changes. Each step is script lines that end with a wait; the dice are the monkey's own stream, so
// a run stays the same run for its seed.
class GoalPlayer {
public:
    GoalPlayer() = default;
    GoalPlayer(const GoalPlayer&) = delete;
    GoalPlayer& operator=(const GoalPlayer&) = delete;
    virtual ~GoalPlayer() = default;

    [[nodiscard]] virtual std::vector<std::string> next(const GoalView& view, MonkeyInput& dice) = 0;
};

// An ending of a scene worth counting, seen in the trace: a line of event `ev` holding `fragment`
// ("\"layer\":\"CheckoutPageLayer\"", "\"file\":\"s97lionend"). Every road to another scene counts
// too, by itself ("to NewChooseLayer").
struct Ending {
    const char* name = nullptr;
    const char* ev = nullptr;
    const char* fragment = nullptr;
};

// One row a scene: the class of its layer, how to make its player, and its named endings.
// A new scene adds its row to the table in goals/GoalTable.cpp (docs/reliability.md).
struct GoalRow {
    const char* layer;
    std::unique_ptr<GoalPlayer> (*make)();
    std::array<Ending, 3> endings;
};

[[nodiscard]] std::span<const GoalRow> goalTable();
// Null for a layer without a row (the monkey then plays it at random only).
[[nodiscard]] const GoalRow* goalRowFor(std::string_view layer);

// ---- helpers the players share

// The node's content box in world (design) points, and its middle.
[[nodiscard]] engine::Rect worldBox(const engine::Node& node);
[[nodiscard]] engine::Point worldMiddle(const engine::Node& node);
// The first visible node under `root` (itself included) that `match` takes, depth first.
[[nodiscard]] const engine::Node* findNode(const engine::Node& root,
                                           bool (*match)(const engine::Node&, std::string_view),
                                           std::string_view key);
// Nodes that show the sprite frame or picture file `name`.
[[nodiscard]] bool showsPicture(const engine::Node& node, std::string_view name);
// A node whose tag is the number in `key`.
[[nodiscard]] bool hasTag(const engine::Node& node, std::string_view key);

// Script lines.
[[nodiscard]] std::string tapLine(engine::Point at);
[[nodiscard]] std::string dragLine(engine::Point from, engine::Point to, double seconds);
[[nodiscard]] std::string waitLine(double seconds);

}  // namespace pantrio::sim
