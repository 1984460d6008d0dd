#pragma once

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Values.h"
#include "game/app/GameApplication.h"
#include "game/counters/desserts/BuyDessertsLayer.h"
#include "game/counters/desserts/DessertData.h"
#include "game/scenes/NewChooseLayer.h"
#include "tests/game/GameTrace.h"
#include "tests/game/counters/CounterFixture.h"

namespace pantrio::test {

// Where a finger lets a shelf dessert go so that it lands in box place 0..3 (and on no place
// before it), whatever the dessert's size.
inline constexpr std::array<engine::Point, 4> kDropOnPlace{{{600, 160}, {600, 70}, {760, 160}, {760, 70}}};
// The same for a dessert lifted out of the box (smaller there).
inline constexpr std::array<engine::Point, 4> kMoveToPlace{{{600, 160}, {600, 50}, {760, 160}, {760, 50}}};
inline constexpr engine::Point kNowhere{1000, 300};  // on the shelf's right, on no dessert or place
inline constexpr engine::Point kOnCover[2] = {{300, 700}, {640, 700}};
inline constexpr engine::Point kNextButton{982, 615};
inline constexpr engine::Point kPayButton{1012, 69};
inline constexpr engine::Point kOnBoxTarget{650, 110};  // a carried look or ribbon covers (650, 100)

// The price and the word's sound of the dessert with the id (0 and "" for no dessert's id).
inline int priceOf(const std::string& id) {
    const desserts::Kind* kind = desserts::kindOf(id);
    return kind != nullptr ? kind->price : 0;
}
inline std::string soundOf(const std::optional<NodeView>& dessert) {
    const desserts::Kind* kind = dessert ? desserts::kindOf(dessert->user().value_or("")) : nullptr;
    return kind != nullptr ? kind->sound : "";
}

// The dessert counter in the simulator, read through its dump.
struct DessertCounter : CounterSim {
    explicit DessertCounter(const sim::Options& options = Sim::defaultOptions())
        : CounterSim(
              +[] { return BuyDessertsLayer::scene(); }, options) {}

    // A seed-1 run whose clock starts at `clock`: the counter's stock follows the clock's seconds.
    static sim::Options at(std::int64_t clock) {
        sim::Options options = Sim::defaultOptions();
        options.clock = clock;
        return options;
    }

    // A new visit by way of the chooser, as the game goes.
    void visitAgain() {
        open(+[] { return NewChooseLayer::scene(); });
        open(+[] { return BuyDessertsLayer::scene(); });
    }

    // The shelf's desserts (those in the box too), by their node type.
    [[nodiscard]] std::vector<NodeView> desserts() {
        return childrenWhere([](const NodeView& n) { return n.type() == "sSprite"; });
    }
    [[nodiscard]] std::optional<NodeView> dessertOfPlace(int place) {
        const auto found = childrenWhere(
            [place](const NodeView& n) { return n.type() == "sSprite" && n.tag() == place + 1; });
        return found.empty() ? std::nullopt : std::optional<NodeView>(found.front());
    }
    [[nodiscard]] std::optional<NodeView> dessertOfId(const std::string& id) {
        const auto found =
            childrenWhere([&id](const NodeView& n) { return n.type() == "sSprite" && n.user() == id; });
        return found.empty() ? std::nullopt : std::optional<NodeView>(found.front());
    }
    // The places that hold a dessert on the shelf, with its id.
    [[nodiscard]] std::map<int, std::string> shelf() {
        std::map<int, std::string> out;
        for (const NodeView& d : desserts()) {
            out[d.tag() - 1] = d.user().value_or("");
        }
        return out;
    }
    [[nodiscard]] std::set<std::string> idsOnShelf() {
        std::set<std::string> out;
        for (const auto& [place, id] : shelf()) {
            out.insert(id);
        }
        return out;
    }
    [[nodiscard]] std::vector<NodeView> soldOutSigns() {
        return childrenWhere([](const NodeView& n) { return n.file() == "s93soldout.png"; });
    }
    // The desserts that carry a new-badge.
    [[nodiscard]] std::set<std::string> badged() {
        std::set<std::string> out;
        for (const NodeView& d : desserts()) {
            for (const NodeView& child : d.children()) {
                if (child.tag() == desserts::kBadgeTag) {
                    out.insert(d.user().value_or(""));
                }
            }
        }
        return out;
    }
    [[nodiscard]] std::vector<std::string> saved() const {
        std::vector<std::string> out;
        const engine::RefArray* list = GameApplication::sharedApplication()->getFood();
        for (std::size_t i = 0; i < list->count(); ++i) {
            out.push_back(list->atAs<engine::Text>(i)->value());
        }
        return out;
    }
    // Desserts in the box, by the place they stand on.
    [[nodiscard]] std::map<int, std::string> box() {
        std::map<int, std::string> out;
        for (const NodeView& d : desserts()) {
            for (std::size_t place = 0; place < desserts::kBoxPlaces.size(); ++place) {
                if (d.pos() == desserts::kBoxPlaces[place]) {
                    out[static_cast<int>(place)] = d.user().value_or("");
                }
            }
        }
        return out;
    }

    // When the shelf takes touches: 3.5 s after the entry and 0.5 s more for each dessert that could
    // be taken then.
    [[nodiscard]] double openAt() {
        return opened + 3.5 + 0.5 * static_cast<double>(desserts().size()) + 1.0 / 60;
    }
    void waitUntilOpen() { advance(std::max(0.0, openAt() - sim.now()) + 0.05); }

    // A point of the place's dessert that takes it (inside its pick square, clear of an open cover).
    [[nodiscard]] engine::Point pickPoint(int place) {
        const auto d = dessertOfPlace(place);
        if (!d) {
            ADD_FAILURE() << "no dessert on place " << place;
            return {};
        }
        const engine::Rect box = d->box();
        // The right part of a top dessert, where its open cover does not reach.
        return place < 2 ? engine::Point(box.minX() + 140, box.minY() + 40)
                         : engine::Point(box.minX() + 75, box.minY() + 65);
    }
    // Drags the place's dessert to the point and lets it settle.
    void take(int place, engine::Point to, double settle = 0.4) {
        drag(pickPoint(place), to);
        advance(settle);
    }
    void openCover(int which) {
        tap(kOnCover[which]);
        advance(0.6);
    }
    // Places holding a dessert that a touch can take now (under an open cover only after it opens).
    [[nodiscard]] std::vector<int> uncoveredPlaces() {
        std::vector<int> out;
        for (const auto& [place, id] : shelf()) {
            const auto d = dessertOfPlace(place);
            if (place >= 2 && d && d->pos() == desserts::kShelf[static_cast<std::size_t>(place)].dessert) {
                out.push_back(place);
            }
        }
        return out;
    }
    // Packs four uncovered desserts into places 0..3 and waits for the board and its box looks.
    void fillBox() {
        const std::vector<int> places = uncoveredPlaces();
        ASSERT_GE(places.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            take(places[static_cast<std::size_t>(i)], kDropOnPlace[static_cast<std::size_t>(i)]);
        }
        if (places.size() > 3) {
            take(places[3], kDropOnPlace[3]);
        } else {
            const int top = dessertOfPlace(0) ? 0 : 1;
            openCover(top);
            take(top, kDropOnPlace[3]);
        }
        advance(3.6);  // the enough line, the board rising, the looks fading in
    }

    // On the packing table: box look 1, ribbon 1 and one sticker, each followed by the next
    // button; then the board leaves and the pay button comes.
    void packAll() {
        for (const desserts::PackingStage& row : desserts::kPackingStages) {
            drag(row.points[0], row.applied != nullptr ? kOnBoxTarget : engine::Point(700, 100));
            advance(0.1);
            tap(kNextButton);
            advance(0.6);
        }
        advance(1.0);
    }

    // Effects since the mark that say the lion is cross / glad.
    [[nodiscard]] int sad(std::size_t mark) {
        return count(mark, [](const std::string& f) { return f.rfind("publionsad", 0) == 0; });
    }
    [[nodiscard]] int glad(std::size_t mark) {
        return count(mark, [](const std::string& f) { return f.rfind("publionhappy", 0) == 0; });
    }
    template <class Match>
    [[nodiscard]] int count(std::size_t mark, Match match) {
        const auto said = effects(sim, mark);
        return static_cast<int>(std::count_if(said.begin(), said.end(), match));
    }
    [[nodiscard]] int said(std::size_t mark, const std::string& file) {
        return count(mark, [&file](const std::string& f) { return f == file; });
    }
};

// The first clock (from `from`, a second apart) whose counter satisfies the wish; a later visit
// when asked, the first visit made just before.
template <class Wish>
std::int64_t clockWhere(bool laterVisit, Wish wish, std::int64_t from = 1700000000) {
    for (std::int64_t clock = from; clock < from + 300; ++clock) {
        DessertCounter probe(DessertCounter::at(clock));
        if (laterVisit) {
            probe.visitAgain();
        }
        if (wish(probe)) {
            return clock;
        }
    }
    ADD_FAILURE() << "no clock gives the wanted counter";
    return from;
}

}  // namespace pantrio::test
