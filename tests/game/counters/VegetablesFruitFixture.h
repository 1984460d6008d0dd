#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Values.h"
#include "game/app/GameApplication.h"
#include "game/counters/vegetables_fruit/ShelfData.h"
#include "game/counters/vegetables_fruit/Vegetables_Fruit_Layer.h"
#include "game/scenes/NewChooseLayer.h"
#include "tests/game/counters/CounterFixture.h"

namespace pantrio::test {

inline constexpr engine::Point kOnScale{800, 220};
inline constexpr engine::Point kPayButton{1056, 69};
inline constexpr engine::Point kNowhere{640, 40};  // on no item, cell or button

// The vegetable (1) or fruit (2) counter in the simulator, read through its dump.
struct Stall : CounterSim {
    explicit Stall(int which, const sim::Options& options = Sim::defaultOptions())
        : CounterSim(makerOf(which), options), variant(which) {}

    static Maker makerOf(int which) {
        return which == 2 ? +[] { return Vegetables_Fruit_Layer::scene(2); }
                          : +[] { return Vegetables_Fruit_Layer::scene(1); };
    }

    // Opens the counter again (a new visit) by way of the chooser, as the game goes: a counter that
    // replaced itself would lose its atlases to the old one's clean-up.
    void visitAgain() {
        open(+[] { return NewChooseLayer::scene(); });
        open(makerOf(variant));
    }

    [[nodiscard]] Vegetables_Fruit_Layer& counter() const { return the<Vegetables_Fruit_Layer>(); }
    [[nodiscard]] const shelf::Variant& data() const { return shelf::variantFor(variant); }

    // Every item on the layer (on the shelf, on the scale or on the discard pile).
    [[nodiscard]] std::vector<NodeView> items() {
        return childrenWhere([](const NodeView& n) { return shelf::kindOfTag(n.tag()) != 0; });
    }
    [[nodiscard]] std::vector<NodeView> itemsWhere(const NodeView::Match& match) {
        std::vector<NodeView> out;
        for (const NodeView& item : items()) {
            if (match(item)) {
                out.push_back(item);
            }
        }
        return out;
    }
    [[nodiscard]] std::vector<NodeView> shelfGood() {
        return itemsWhere([](const NodeView& n) { return n.z() == 49 && shelf::isGoodTag(n.tag()); });
    }
    [[nodiscard]] std::vector<NodeView> shelfBad() {
        return itemsWhere([](const NodeView& n) {
            return n.z() == 49 && shelf::isBadTag(n.tag()) && shelf::cellAt(n.pos()) >= 0;
        });
    }
    [[nodiscard]] std::vector<NodeView> onScale() {
        return itemsWhere([](const NodeView& n) { return n.z() == 97; });
    }
    [[nodiscard]] std::optional<NodeView> item(int tag) {
        const auto found = itemsWhere([tag](const NodeView& n) { return n.tag() == tag; });
        return found.empty() ? std::nullopt : std::optional<NodeView>(found.front());
    }
    [[nodiscard]] bool heavy(int tag) const {
        return shelf::isGoodTag(tag) && data().kinds[shelf::kindOfTag(tag) - 1].heavy;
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
    [[nodiscard]] std::string scaleLook() {
        for (const NodeView& n : layerNode().children()) {
            const std::string frame = n.frame().value_or("");
            if (frame.rfind("s92Weigh", 0) == 0 && frame.rfind("s92WeighNO_", 0) != 0) {
                return frame.substr(8, 1);
            }
        }
        return "";
    }
    [[nodiscard]] bool payButtonShown() { return childByTag(shelf::kPayButtonTag).has_value(); }

    // Waits until the stall is open for touches (10 s after the set-up at the latest).
    void waitUntilOpen() { advance(std::max(0.0, opened + 10.1 - sim.now())); }

    // A point of the item that no other item covers, so that a touch there takes this one.
    [[nodiscard]] std::optional<engine::Point> solePoint(int tag) {
        const auto all = items();
        const auto it =
            std::find_if(all.begin(), all.end(), [tag](const NodeView& n) { return n.tag() == tag; });
        if (it == all.end()) {
            return std::nullopt;
        }
        const engine::Rect box = it->box();
        for (float fy : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f}) {
            for (float fx : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f}) {
                const engine::Point p{box.minX() + fx * box.size.width, box.minY() + fy * box.size.height};
                const bool alone = std::none_of(all.begin(), all.end(), [&](const NodeView& other) {
                    return other.tag() != tag && other.box().containsPoint(p);
                });
                if (alone) {
                    return p;
                }
            }
        }
        return std::nullopt;
    }
    // The good items on the shelf that a touch can take one by one.
    [[nodiscard]] std::vector<int> pickableGood(bool heavyOnes) {
        std::vector<int> out;
        for (const NodeView& n : shelfGood()) {
            if (heavy(n.tag()) == heavyOnes && solePoint(n.tag())) {
                out.push_back(n.tag());
            }
        }
        return out;
    }

    // Drags the item with the tag from where it lies to the point, and lets everything settle.
    void move(int tag, engine::Point to, double settle = 1.3) {
        const auto from = solePoint(tag);
        ASSERT_TRUE(from) << "no item " << tag << " to take alone";
        drag(*from, to);
        advance(settle);
    }

    // The left-out list of the variant in the application object.
    [[nodiscard]] std::vector<int> leftOut() const {
        GameApplication* app = GameApplication::sharedApplication();
        const engine::RefArray* list = variant == 2 ? app->getFruits() : app->getVegetable();
        std::vector<int> out;
        for (std::size_t i = 0; i < list->count(); ++i) {
            out.push_back(list->atAs<engine::Text>(i)->intValue());
        }
        return out;
    }
    void setFirstVisit(bool first) const {
        GameApplication* app = GameApplication::sharedApplication();
        variant == 2 ? app->setfristFscenejudage(first) : app->setfristVscenejudage(first);
    }
    [[nodiscard]] bool firstVisitFlag() const {
        GameApplication* app = GameApplication::sharedApplication();
        return variant == 2 ? app->getfristFscenejudage() : app->getfristVscenejudage();
    }

    // The kinds stocked, by cell.
    [[nodiscard]] std::map<int, int> kindByCell() {
        std::map<int, int> out;
        for (const NodeView& n : items()) {
            out[shelf::cellAt(n.pos())] = shelf::kindOfTag(n.tag());
        }
        return out;
    }

    int variant;
};

// A seed whose stall (a later visit, or a first one) satisfies the wish, searched from 1.
template <class Wish>
std::uint32_t seedWhere(int variant, bool laterVisit, Wish wish) {
    for (std::uint32_t seed = 1; seed < 200; ++seed) {
        sim::Options options = Sim::defaultOptions();
        options.seed = seed;
        Stall probe(variant, options);
        if (laterVisit) {
            probe.setFirstVisit(false);
            probe.visitAgain();
        }
        if (wish(probe)) {
            return seed;
        }
    }
    ADD_FAILURE() << "no seed gives the wanted stall";
    return 1;
}

}  // namespace pantrio::test
