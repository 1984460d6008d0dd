#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/scene/Scene.h"
#include "game/app/toolkit/SelfCheck.h"
#include "game/counters/checkout/CheckoutPageLayer.h"
#include "tests/game/GameTrace.h"
#include "tests/support/Sim.h"

namespace pantrio::test {

// The checkout entered straight from the simulator, as a counter's pay button would (no fade), with
// times counted from the frame the scene entered (its music starts then).
//
//   CheckoutSim c(7, 5);
//   c.at(2.6);                       // 2.6 s after entering
//   EXPECT_EQ(c.frameOf(3), "s97_7.png");
class CheckoutSim {
public:
    static constexpr double kFrame = 1.0 / 60;
    // The register's timeline (amounts 1..9; one second later for 10).
    static constexpr double kSaid = 2.5;
    static constexpr double kWalletOpen = 5.5;
    static constexpr double kDrawerOut = 7.0;

    CheckoutSim(int amount, int kind, const sim::Options& options = Sim::defaultOptions()) : sim(options) {
        sim.advance(0.5);
        start = sim.mark();
        sim.engine().director().replaceScene(CheckoutPageLayer::scene(amount, kind));
        sim.frames(1);
        const auto music = sim.eventsSince(start, "music");
        EXPECT_FALSE(music.empty()) << sim.traceText();
        entered = music.empty() ? sim.now() : music.front().t();
    }

    // Runs until `seconds` after entering (never backwards).
    void at(double seconds) {
        const double left = entered + seconds - sim.now();
        if (left > 0) {
            sim.advance(left);
        }
    }
    [[nodiscard]] double since() { return sim.now() - entered; }

    [[nodiscard]] NodeView layer() {
        const Dump dump = sim.dump();
        const auto children = dump.scene().children();
        return children.empty() ? NodeView(nullptr, nullptr) : children.front();
    }
    // A direct child of the layer by tag.
    [[nodiscard]] std::optional<NodeView> node(int tag) {
        for (const NodeView& child : layer().children()) {
            if (child.tag() == tag) {
                return child;
            }
        }
        return std::nullopt;
    }
    [[nodiscard]] std::string frameOf(int tag) {
        const auto n = node(tag);
        return n ? n->frame().value_or("") : "(no node " + std::to_string(tag) + ")";
    }

    // The effects since entering, each with its time after entering.
    [[nodiscard]] std::vector<std::pair<double, std::string>> timedEffects(std::size_t since = 0) {
        std::vector<std::pair<double, std::string>> out;
        for (const Event& e : sim.eventsSince(std::max(since, start), "effect")) {
            out.emplace_back(e.t() - entered, e.str("file"));
        }
        return out;
    }
    // When an effect first played after entering (negative when it did not).
    [[nodiscard]] double whenPlayed(const std::string& file, std::size_t since = 0) {
        for (const auto& [t, name] : timedEffects(since)) {
            if (name == file) {
                return t;
            }
        }
        return -1;
    }

    // The running layer's own rules; empty when they hold.
    [[nodiscard]] std::vector<std::string> faults() {
        std::vector<std::string> out;
        engine::Scene* scene = sim.engine().director().runningScene();
        if (scene != nullptr && !scene->children().empty()) {
            if (const auto* check = dynamic_cast<const SelfCheck*>(scene->children().front().get())) {
                check->selfCheck(out);
            }
        }
        return out;
    }

    // Drags from `from` to `to` over `seconds`, checking the layer's rules after every frame.
    void drag(engine::Point from, engine::Point to, double seconds = 0.3) {
        checked([&] { sim.down(from.x, from.y); });
        const long steps = std::max(1L, static_cast<long>(seconds * 60 + 0.5));
        for (long i = 1; i <= steps; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(steps);
            checked([&] { sim.move(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f); });
        }
        checked([&] { sim.up(to.x, to.y); });
    }
    // Frames until `seconds` after entering, checking the rules after each.
    void checkedUntil(double seconds) {
        while (since() + kFrame / 2 < seconds) {
            checked([&] { sim.frames(1); });
        }
    }

    Sim sim;
    std::size_t start = 0;
    double entered = 0;

private:
    template <class F>
    void checked(F&& step) {
        step();
        const auto broken = faults();
        EXPECT_TRUE(broken.empty()) << "at " << since() << " s: " << (broken.empty() ? "" : broken.front());
    }
};

}  // namespace pantrio::test
