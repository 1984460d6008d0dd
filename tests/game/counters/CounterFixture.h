#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/scene/Scene.h"
#include "game/app/toolkit/SelfCheck.h"
#include "game/counters/checkout/CheckoutTables.h"
#include "tests/support/Sim.h"

namespace pantrio::test {

// A counter opened straight from the simulator, and the checks every counter test shares: the layer's
// own rules after every frame, and the items found in the dump by their tags.
//
//   CounterSim c([] { return Vegetables_Fruit_Layer::scene(1); });
//   c.advance(10);                   // every frame checked against the layer's rules
//   auto items = c.goodItems();
class CounterSim {
public:
    using Maker = engine::Scene* (*)();

    explicit CounterSim(Maker make, const sim::Options& options = Sim::defaultOptions()) : sim(options) {
        sim.advance(1.5);  // the main menu runs
        open(make);
    }
    // Only the main menu, for a test that walks to the counter as a child does.
    struct AtMainMenu {};
    explicit CounterSim(AtMainMenu, const sim::Options& options = Sim::defaultOptions()) : sim(options) {
        sim.advance(1.5);
    }

    // Replaces the running scene at once, and lets one frame pass.
    void open(Maker make) {
        engine::director().replaceScene(make());
        sim.frames(1);
        opened = sim.now();
    }

    // The running scene's layer as the class the test expects, or null.
    template <class L>
    [[nodiscard]] L* layer() const {
        engine::Scene* scene = engine::director().runningScene();
        if (scene == nullptr || scene->children().empty()) {
            return nullptr;
        }
        return dynamic_cast<L*>(scene->children().front().get());
    }

    // The running layer, when the test cannot go on without it.
    template <class L>
    [[nodiscard]] L& the() const {
        L* found = layer<L>();
        if (found == nullptr) {
            std::cerr << "the running scene has no layer of the expected class\n";
            std::abort();
        }
        return *found;
    }

    // Runs frames for the given time, asking the layer's rules after each one.
    void advance(double seconds) {
        const double end = sim.now() + seconds - 1e-6;
        while (sim.now() < end) {
            sim.frames(1);
            check();
        }
    }

    void check() {
        auto* rules = layer<SelfCheck>();
        if (rules == nullptr) {
            return;
        }
        std::vector<std::string> faults;
        rules->selfCheck(faults);
        for (const std::string& fault : faults) {
            ADD_FAILURE() << "t=" << sim.now() << ": " << fault;
        }
    }

    void tap(engine::Point p) {
        sim.tap(p.x, p.y);
        check();
    }
    void drag(engine::Point from, engine::Point to, double seconds = 0.3) {
        sim.drag(from.x, from.y, to.x, to.y, seconds);
        check();
    }

    // The layer's node in the dump (the scene's first child).
    [[nodiscard]] NodeView layerNode() {
        const auto children = sim.dump().scene().children();
        return children.empty() ? NodeView(nullptr, nullptr) : children.front();
    }
    // Direct children of the layer that match.
    [[nodiscard]] std::vector<NodeView> childrenWhere(const NodeView::Match& match) {
        std::vector<NodeView> out;
        for (const NodeView& child : layerNode().children()) {
            if (match(child)) {
                out.push_back(child);
            }
        }
        return out;
    }
    [[nodiscard]] std::optional<NodeView> childByTag(int tag) {
        const auto found = childrenWhere([tag](const NodeView& n) { return n.tag() == tag; });
        return found.empty() ? std::nullopt : std::optional<NodeView>(found.front());
    }

    Sim sim;
    double opened = 0;
};

// What the checkout was opened with, read from what it does: the number the register says first, and
// the bag of the counter kind it shows.
struct CheckoutBill {
    int amount = 0;
    std::string bag;
    bool operator==(const CheckoutBill&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const CheckoutBill& bill) {
    return out << "amount " << bill.amount << ", bag " << bill.bag;
}
inline CheckoutBill checkoutBill(Sim& sim, std::size_t since) {
    sim.advance(4.0);
    CheckoutBill bill;
    for (const Event& e : sim.eventsSince(since, "effect")) {
        for (int n = 1; n <= checkout::kMaxAmount && bill.amount == 0; ++n) {
            if (e.str("file") == checkout::numberWord(n)) {
                bill.amount = n;
            }
        }
    }
    if (const auto bag = sim.dump().scene().byTag(8)) {
        bill.bag = bag->frame().value_or("");
    }
    return bill;
}
// The bill a counter should have sent.
inline CheckoutBill expectedBill(int amount, int counterKind) {
    const auto* row = checkout::counterKindRow(counterKind);
    return {amount, row != nullptr ? row->bag : "no counter kind " + std::to_string(counterKind)};
}

}  // namespace pantrio::test
