#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "game/counters/seafood/TQCatchTool.h"
#include "game/counters/seafood/TQSeaFoodLayer.h"
#include "tests/game/counters/CounterFixture.h"

namespace pantrio::test {

inline constexpr engine::Point kNetHome{856, 438};
inline constexpr engine::Point kNetRest{210, 600};
inline constexpr engine::Point kNetOverGlass{684, 341};
inline constexpr engine::Point kMouth{63, 113};
inline constexpr engine::Point kPayButton{1012, 69};
inline constexpr engine::Point kOnTheNet{950, 540};     // inside the net at home
inline constexpr engine::Point kEmptyWater{1040, 640};  // in the water, above every animal's lane

// The seafood counter in the simulator, read through its dump; every frame is held against the
// layer's own rules.
//
//   Tank t;
//   t.readyNet();              // past the opening, the net tapped and at rest
//   EXPECT_EQ(t.catchKind(101), 101);
//   t.settle();                // poured and back at rest
struct Tank : CounterSim {
    explicit Tank(const sim::Options& options = Sim::defaultOptions())
        : CounterSim(
              +[] { return TQSeaFoodLayer::scene(); }, options) {}
    explicit Tank(AtMainMenu at, const sim::Options& options = Sim::defaultOptions())
        : CounterSim(at, options) {}

    [[nodiscard]] TQSeaFoodLayer& counter() const { return the<TQSeaFoodLayer>(); }
    [[nodiscard]] int state() const { return counter().catchTool()->catchState(); }

    [[nodiscard]] NodeView net() { return *layerNode().byType("TQCatchTool"); }
    [[nodiscard]] NodeView tank() { return *layerNode().byFrame("s94bigpot.png"); }
    [[nodiscard]] NodeView glass() { return *layerNode().byFrame("s94pot0001.png"); }
    [[nodiscard]] static std::vector<NodeView> animalsIn(const NodeView& container) {
        std::vector<NodeView> out;
        for (const NodeView& child : container.children()) {
            if (child.type() == "TQAnimals") {
                out.push_back(child);
            }
        }
        return out;
    }
    [[nodiscard]] std::vector<NodeView> tankAnimals() { return animalsIn(tank()); }
    [[nodiscard]] std::vector<NodeView> glassAnimals() { return animalsIn(glass()); }
    [[nodiscard]] std::optional<NodeView> tankAnimal(int tag) {
        for (const NodeView& a : tankAnimals()) {
            if (a.tag() == tag) {
                return a;
            }
        }
        return std::nullopt;
    }
    [[nodiscard]] std::vector<int> tagsOf(const std::vector<NodeView>& animals) const {
        std::vector<int> out;
        out.reserve(animals.size());
        for (const NodeView& a : animals) {
            out.push_back(a.tag());
        }
        return out;
    }

    // The number the scale shows, read from its picture (-1 when none).
    [[nodiscard]] int shownWeight() {
        for (const NodeView& n : layerNode().children()) {
            const std::string frame = n.frame().value_or("");
            if (frame.rfind("s92WeighNO_", 0) == 0) {
                return std::stoi(frame.substr(11));
            }
        }
        return -1;
    }
    // "A", "B" or "C": the scale's look.
    [[nodiscard]] std::string scaleLook() {
        for (const NodeView& n : layerNode().children()) {
            const std::string frame = n.frame().value_or("");
            if (frame.rfind("s92Weigh", 0) == 0 && frame.rfind("s92WeighNO_", 0) != 0) {
                return frame.substr(8, 1);
            }
        }
        return "";
    }
    [[nodiscard]] std::optional<NodeView> light() {
        return layerNode().find([](const NodeView& n) { return n.file() == "s94light.png"; });
    }
    [[nodiscard]] bool payButtonShown() { return childByTag(GameBaseLayer::kPayButtonTag).has_value(); }

    // Past the opening: the net pulses and touches count.
    void open() { advance(std::max(0.0, opened + 4.1 - sim.now())); }
    // The net tapped at home and at rest, ready for a launch.
    void readyNet() {
        open();
        tap(kOnTheNet);
        advance(0.5);
    }
    // Runs frames until the net is at rest and ready again (at most `seconds`).
    bool settle(double seconds = 12) {
        const double end = sim.now() + seconds;
        while (sim.now() < end) {
            advance(1.0 / 60);
            if (state() == EReady && counter().catchTool()->runningActionCount() == 0) {
                return true;
            }
        }
        return false;
    }

    // Where to touch so that the net's mouth comes over the world point: the mouth's box in the
    // net (scale 0.7) is centred 0.7 * (63, 113) from the net's corner, which a launch puts at the
    // aimed point less (63, 113).
    static engine::Point aimFor(engine::Point world) {
        const float scale = 0.7f;
        return {world.x + kMouth.x * (1 - scale), world.y + kMouth.y * (1 - scale)};
    }

    // Launches the net at the tank's animal with the tag, ahead of it by the time the net takes,
    // at a moment when it is not about to turn; waits until the catch is judged and gives the tag of
    // what the net holds (0 for nothing, -1 when no moment came).
    int catchKind(int tag, double within = 20) {
        const double end = sim.now() + within;
        while (sim.now() < end) {
            const auto before = tankAnimal(tag);
            sim.frames(1);
            check();
            const auto now = tankAnimal(tag);
            if (!before || !now || !now->visible() || state() != EReady) {
                continue;
            }
            const float vx = (now->wpos().x - before->wpos().x) * 60;
            const engine::Point from = net().pos();
            engine::Point target = now->wpos();
            engine::Point aim = aimFor(target);
            for (int i = 0; i < 3; ++i) {
                const engine::Point to = aim - kMouth;
                const float t = std::hypot(to.x - from.x, to.y - from.y) / 500 + 1.0f / 60;
                target = {now->wpos().x + vx * t, now->wpos().y};
                aim = aimFor(target);
            }
            const engine::Rect lane = tankLane(*now);
            if (!(aim.y > 494 && aim.y < 649 && aim.x > 160 && aim.x < 1054) || !lane.containsPoint(target)) {
                continue;
            }
            tap(aim);
            while (state() != ELiftNet && state() != EShowCatch && sim.now() < end) {
                advance(1.0 / 60);
            }
            advance(1.0 / 60);
            TQAnimals* caught = counter().catchTool()->caughtAnimal();
            return caught == nullptr ? 0 : caught->tag();
        }
        return -1;
    }

    // The part of the tank where the animal swims without turning, in world points.
    [[nodiscard]] engine::Rect tankLane(const NodeView& animal) {
        const NodeView t = tank();
        const float half = animal.size().width / 2;
        const float left = t.box().minX() + (half + 10 + 40) * t.scaleX();
        const float right = t.box().minX() + (744 - half - 20 - 40) * t.scaleX();
        return {left, 0, right - left, 768};
    }

    // Catches the animal and lets the net pour it (or bring it back); the net is at rest after.
    int catchAndSettle(int tag) {
        const int caught = catchKind(tag);
        settle();
        return caught;
    }
};

}  // namespace pantrio::test
