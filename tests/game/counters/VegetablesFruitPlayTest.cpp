// The vegetable and fruit counter's play: picking, the word card, weighing, the discard pile, taking
// items back and paying.
#include <gtest/gtest.h>

#include "game/counters/vegetables_fruit/Vegetables_Fruit_Layer.h"
#include "tests/game/GameTrace.h"
#include "tests/game/counters/CounterFixture.h"

namespace pantrio::test {
namespace {

TEST(VegetablesFruitPlay, Smoke) {
    CounterSim c([] { return Vegetables_Fruit_Layer::scene(1); });
    c.advance(7);
    std::cout << c.sim.dump().event().line() << "\n";
    std::cout << c.sim.traceText() << "\n";
}

}  // namespace
}  // namespace pantrio::test
