/*
 * Ties a layer's class name to the function that makes its player and to the endings counted
 * there. Rows hold factories rather than players, so each call of make starts with fresh state and
 * two layers can share one kind of player. Ending slots a row leaves out keep null pointers, so a
 * reader of the endings must check for them.
 */
#include <algorithm>
#include <iterator>

#include "apps/pantrio-sim/goals/Players.h"

namespace pantrio::sim {
namespace {

// One row a scene. The endings are what the figures count besides the roads to other scenes (the
// counter's road to the checkout is its paying).
const GoalRow kGoalRows[] = {
    {"TQMainLayer", mainMenuPlayer, {}},
    {"TQStartLionLayer", waitingPlayer, {}},
    {"NewChooseLayer", chooserPlayer, {}},
    {"TQLoadLevelLayer", waitingPlayer, {}},
    {"Vegetables_Fruit_Layer",
     shelfAndScalePlayer,
     {{{"scale full", "effect", "\"file\":\"pubenough.mp3\""}}}},
    {"TQSeaFoodLayer", seafoodPlayer, {{{"glass full", "effect", "\"file\":\"pubweightlimit.mp3\""}}}},
    {"BuyDessertsLayer", dessertPlayer, {{{"box full", "effect", "\"file\":\"pubenough.mp3\""}}}},
    {"BuyToysLayer", shoppingListPlayer, {{{"box wrapped", "effect", "\"file\":\"s96Package.WAV\""}}}},
    {"BuyClothesLayer", shoppingListPlayer, {{{"box wrapped", "effect", "\"file\":\"s96Package.WAV\""}}}},
    {"CheckoutPageLayer",
     checkoutPlayer,
     {{{"closing scene", "effect", "\"file\":\"s97lionend"},
       {"closing scene", "effect", "\"file\":\"BuyClothes/audio/s98lionend.mp3\""}}}},
    {"Fruits_TestLayer", quizPlayer, {{{"result", "effect", "\"file\":\"winGame/winVoid.mp3\""}}}},
};

}  // namespace

std::span<const GoalRow> goalTable() {
    return kGoalRows;
}

const GoalRow* goalRowFor(std::string_view layer) {
    // Compares the text exactly, case included, and takes the first match, so a second row for the
    // same layer would never be reached.
    const auto* found = std::find_if(std::begin(kGoalRows), std::end(kGoalRows),
                                     [layer](const GoalRow& row) { return layer == row.layer; });
    return found == std::end(kGoalRows) ? nullptr : found;
}

}  // namespace pantrio::sim
