#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {
class Engine;
}

namespace pantrio {
struct SceneEntry;
}

namespace pantrio::sim {

// What the running scene offers to touch, in design points: its enabled menu items, and every other
// visible node with a size (the nodes a layer's own hit tests look at).
struct TouchOffer {
    std::vector<engine::Rect> items;
    std::vector<engine::Rect> nodes;
};

// Reads the offer from the running scene of the engine.
[[nodiscard]] TouchOffer touchOfferOf(engine::Engine& engine);

// The monkey's stream of input, decided by its seed alone: each call gives the script lines of one
// input event (a tap, a drag, a long press, a fling, a second finger, a back key, a host callback,
// a lifecycle event), each followed by a short wait. Touches aim mostly at what the offer holds, so
// the stream reaches deep into every scene.
//
//   MonkeyInput input(seed);
//   for (const std::string& line : input.next(touchOfferOf(engine))) { play(line); }
//   for (const std::string& line : input.jump(sceneTable())) { play(line); }
class MonkeyInput {
public:
    explicit MonkeyInput(std::uint64_t seed) : state_(seed) {}

    [[nodiscard]] std::vector<std::string> next(const TouchOffer& offer);
    // A `scene` line to a random row of the table, with random arguments in their ranges.
    [[nodiscard]] std::vector<std::string> jump(std::span<const SceneEntry> scenes);
    // True when the last lines ask the host to close the app (the game ends after them).
    [[nodiscard]] bool closed() const { return closed_; }

    // Uniform in [0, n) (n > 0) and in [lo, hi].
    std::uint64_t below(std::uint64_t n);
    double between(double lo, double hi);

private:
    std::uint64_t nextBits();
    engine::Point inside(const engine::Rect& r);
    engine::Point anywhere();  // the design area and a margin around it
    engine::Point target(const TouchOffer& offer);
    std::string hostEvent(std::vector<std::string>& lines);
    std::string levelsInfo();

    std::uint64_t state_;
    std::string lastLevelsInfo_;
    bool closed_ = false;
};

}  // namespace pantrio::sim
