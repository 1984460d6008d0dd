#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "game/app/GameApplication.h"
#include "game/counters/toys_clothes/BuyClothesLayer.h"
#include "game/counters/toys_clothes/BuyToysLayer.h"
#include "game/counters/toys_clothes/CounterTable.h"
#include "game/scenes/NewChooseLayer.h"
#include "tests/game/counters/CounterFixture.h"

namespace pantrio::test {

enum class Shelf { Toys, Clothes };

inline const char* nameOf(Shelf which) {
    return which == Shelf::Toys ? "toys" : "clothes";
}

inline constexpr engine::Point kIntoBox{575, 150};
inline constexpr engine::Point kCounterPayButton{1012, 69};

// The toy or the clothes counter in the simulator, read through its dump: goods by their tags
// (20 + k on the shelf, 70 + k the ticks of the list).
struct Shop : CounterSim {
    explicit Shop(Shelf first, const sim::Options& options = Sim::defaultOptions())
        : CounterSim(makerOf(first), options), which(first) {}

    static Maker makerOf(Shelf which) {
        return which == Shelf::Toys ? +[] { return BuyToysLayer::scene(); }
                                    : +[] { return BuyClothesLayer::scene(); };
    }
    [[nodiscard]] const toys_clothes::CounterRow& row() const {
        return which == Shelf::Toys ? toys_clothes::kToys : toys_clothes::kClothes;
    }

    // A next visit, to this counter or its twin, by way of the chooser as the game goes.
    void visit(Shelf next) {
        which = next;
        open(+[] { return NewChooseLayer::scene(); });
        open(makerOf(next));
    }

    [[nodiscard]] ToysClothesLayer& counter() const { return the<ToysClothesLayer>(); }

    // The goods k whose child 20 + k (or another tag base) is on the layer.
    [[nodiscard]] std::vector<int> goodsWith(int tagBase) {
        std::vector<int> out;
        for (int k = 1; k <= toys_clothes::kItems; ++k) {
            if (childByTag(tagBase + k)) {
                out.push_back(k);
            }
        }
        return out;
    }
    [[nodiscard]] std::vector<int> onShelf() { return goodsWith(toys_clothes::kItemTag); }
    [[nodiscard]] std::vector<int> badged() { return goodsWith(toys_clothes::kBadgeTag); }
    [[nodiscard]] std::vector<int> soldOut() {
        std::vector<int> out;
        for (int k = 1; k <= toys_clothes::kItems; ++k) {
            const auto sign = childByTag(toys_clothes::kPriceTag + k);
            if (sign && sign->frame() == row().soldOut) {
                out.push_back(k);
            }
        }
        return out;
    }
    // The listed goods in list order (the ticks, added row by row).
    [[nodiscard]] std::vector<int> listed() {
        std::vector<int> out;
        for (const NodeView& n : layerNode().children()) {
            const int k = n.tag() - toys_clothes::kTickTag;
            if (k >= 1 && k <= toys_clothes::kItems) {
                out.push_back(k);
            }
        }
        return out;
    }
    [[nodiscard]] std::vector<int> unlisted() {
        std::vector<int> out;
        const std::vector<int> list = listed();
        for (const int k : onShelf()) {
            if (std::find(list.begin(), list.end(), k) == list.end()) {
                out.push_back(k);
            }
        }
        return out;
    }
    [[nodiscard]] std::optional<NodeView> item(int k) { return childByTag(toys_clothes::kItemTag + k); }
    [[nodiscard]] engine::Point itemAt(int k) {
        const auto found = item(k);
        return found ? found->pos() : engine::Point{-1, -1};
    }

    // Waits until the shelf takes touches (14 s after the set-up at the latest).
    void waitUntilOpen() {
        const double end = opened + 14.0;
        while (!counter().canTouch() && sim.now() < end) {
            advance(1.0 / 60);
        }
        ASSERT_TRUE(counter().canTouch()) << "the shelf never took touches";
    }

    // Drags good k from where it stands to the point, and lets the counter settle.
    void moveItem(int k, engine::Point to, double settle = 1.1) {
        const auto from = item(k);
        ASSERT_TRUE(from) << "no good " << k << " on the shelf";
        drag(from->pos(), to);
        advance(settle);
    }

    Shelf which;
};

// A seed whose counter satisfies the wish right after its set-up, or once its list is down;
// searched from 1.
template <class Wish>
std::uint32_t seedWhere(Shelf which, bool listDown, Wish wish) {
    for (std::uint32_t seed = 1; seed < 100; ++seed) {
        sim::Options options = Sim::defaultOptions();
        options.seed = seed;
        Shop probe(which, options);
        if (listDown) {
            probe.waitUntilOpen();
        }
        if (wish(probe)) {
            return seed;
        }
    }
    ADD_FAILURE() << "no seed gives the wanted counter";
    return 1;
}

inline sim::Options withSeed(std::uint32_t seed) {
    sim::Options options = Sim::defaultOptions();
    options.seed = seed;
    return options;
}

}  // namespace pantrio::test
