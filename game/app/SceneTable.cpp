/*
 * Turns a short name and a list of ints into a newly made scene. A constant table pairs each name
 * with a small function that calls one layer's static scene function; one lookup finds a row by
 * name, the other hands out the whole table for listing. Both refer to the same static array, so
 * their results stay valid while the program runs. The argument count is not checked here against
 * a row's limits.
 */
#include "game/app/SceneTable.h"

#include <algorithm>
#include <iterator>

#include "game/counters/checkout/CheckoutPageLayer.h"
#include "game/counters/desserts/BuyDessertsLayer.h"
#include "game/counters/seafood/TQSeaFoodLayer.h"
#include "game/counters/toys_clothes/BuyClothesLayer.h"
#include "game/counters/toys_clothes/BuyToysLayer.h"
#include "game/counters/vegetables_fruit/Vegetables_Fruit_Layer.h"
#include "game/quiz/Fruits_TestLayer.h"
#include "game/scenes/NewChooseLayer.h"
#include "game/scenes/TQLoadLevelLayer.h"
#include "game/scenes/TQMainLayer.h"
#include "game/scenes/TQStartLionLayer.h"

namespace pantrio {
namespace {

// An index past the end gives the fallback, so "checkout" made with only {7} opens with 7 and 1.
// Surplus numbers are ignored.
int arg(const std::vector<int>& args, std::size_t index, int fallback) {
    return index < args.size() ? args[index] : fallback;
}

// The lambdas capture nothing, which lets them convert to the plain function pointer of
// SceneEntry. Names must stay unique, since the lookup stops at the first match.
constexpr SceneEntry kScenes[] = {
    {"main-menu", "", 0, 0, [](const std::vector<int>&) { return TQMainLayer::scene(false); }},
    {"store-entrance", "", 0, 0, [](const std::vector<int>&) { return TQStartLionLayer::scene(); }},
    {"chooser", "", 0, 0, [](const std::vector<int>&) { return NewChooseLayer::scene(); }},
    {"vegetables", "", 0, 0, [](const std::vector<int>&) { return Vegetables_Fruit_Layer::scene(1); }},
    {"fruit", "", 0, 0, [](const std::vector<int>&) { return Vegetables_Fruit_Layer::scene(2); }},
    {"seafood", "", 0, 0, [](const std::vector<int>&) { return TQSeaFoodLayer::scene(); }},
    {"desserts", "", 0, 0, [](const std::vector<int>&) { return BuyDessertsLayer::scene(); }},
    {"toys", "", 0, 0, [](const std::vector<int>&) { return BuyToysLayer::scene(); }},
    {"clothes", "", 0, 0, [](const std::vector<int>&) { return BuyClothesLayer::scene(); }},
    {"checkout", "AMOUNT KIND", 2, 2,
     [](const std::vector<int>& a) { return CheckoutPageLayer::scene(arg(a, 0, 1), arg(a, 1, 1)); }},
    {"quiz", "MODE", 1, 1, [](const std::vector<int>& a) { return Fruits_TestLayer::scene(arg(a, 0, 1)); }},
    {"loader", "MODE", 1, 1, [](const std::vector<int>& a) { return TQLoadLevelLayer::scene(arg(a, 0, 1)); }},
};

}  // namespace

std::span<const SceneEntry> sceneTable() {
    return kScenes;
}

const SceneEntry* findScene(std::string_view name) {
    // `name` is a string_view, so this compares characters, case included, and not pointers.
    const auto* found = std::find_if(std::begin(kScenes), std::end(kScenes),
                                     [name](const SceneEntry& entry) { return name == entry.name; });
    return found == std::end(kScenes) ? nullptr : found;
}

}  // namespace pantrio
