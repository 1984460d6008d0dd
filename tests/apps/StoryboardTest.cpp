// The storyboard tour (apps/pantrio/storyboard.script), played as scripts/storyboard plays it: at each
// counter's screenshot the counter shows something weighed or packed, not a scale at zero or an
// empty box. The tour's taps and drags are fixed points over a stock that the seed chooses, so a
// change of the stock or of a layout can leave them on nothing without any other test noticing.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "game/counters/toys_clothes/CounterTable.h"
#include "tests/support/Sim.h"

#ifndef PANTRIO_STORYBOARD_SCRIPT
#define PANTRIO_STORYBOARD_SCRIPT ""
#endif

namespace {

using pantrio::test::Dump;
using pantrio::test::NodeView;

// The number the scale shows, read from its picture (-1 when none).
int shownWeight(const Dump& dump) {
    const auto scale = dump.scene().find(
        [](const NodeView& n) { return n.frame().value_or("").rfind("s92WeighNO_", 0) == 0; });
    return scale ? std::stoi(scale->frame()->substr(11)) : -1;
}

// The goods ticked on the shopping list: boxed.
int ticked(const Dump& dump) {
    int count = 0;
    for (int k = 1; k <= pantrio::toys_clothes::kItems; ++k) {
        const auto tick = dump.scene().byTag(pantrio::toys_clothes::kTickTag + k);
        count += tick && tick->visible() && tick->opacity() == 255 ? 1 : 0;
    }
    return count;
}

struct Tile {
    const char* what;  // said when it fails
    std::function<bool(const Dump&)> shows;
};

bool weighed(const Dump& d) {
    return shownWeight(d) > 0;
}
bool boxed(const Dump& d) {
    return ticked(d) > 0;
}

TEST(Storyboard, EachCounterTileShowsSomethingWeighedOrPacked) {
    const std::map<std::string, Tile> tiles = {
        {"40-vegetable-counter.png", {"something on the scale", weighed}},
        {"41-fruit-counter.png", {"something on the scale", weighed}},
        {"42-seafood-counter.png", {"an animal weighed in the glass", weighed}},
        {"45-toy-counter.png", {"a good in the box", boxed}},
        {"46-clothes-counter.png", {"a good in the box", boxed}},
    };
    std::ifstream file(PANTRIO_STORYBOARD_SCRIPT);
    ASSERT_TRUE(file) << "cannot read " << PANTRIO_STORYBOARD_SCRIPT;
    // The storyboard's own seed and clock, which are the fixture's.
    pantrio::test::Sim sim;
    std::string lines;
    int seen = 0;
    for (std::string line; std::getline(file, line);) {
        std::istringstream words(line);
        std::string first;
        std::string name;
        words >> first >> name;
        if (first != "screenshot") {
            lines += line + "\n";
            continue;
        }
        ASSERT_TRUE(sim.run(lines)) << sim.notes();
        lines.clear();
        const auto tile = tiles.find(name);
        if (tile == tiles.end()) {
            continue;
        }
        ++seen;
        EXPECT_TRUE(tile->second.shows(sim.dump())) << name << ": wanted " << tile->second.what;
    }
    EXPECT_EQ(seen, static_cast<int>(tiles.size())) << "a counter's tile is gone from the tour";
}

}  // namespace
