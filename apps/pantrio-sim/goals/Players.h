#pragma once

#include <memory>

#include "apps/pantrio-sim/goals/GoalPlayer.h"

namespace pantrio::sim {

// The players of the scenes that have one, each in the file of its kind of scene.
[[nodiscard]] std::unique_ptr<GoalPlayer> mainMenuPlayer();
[[nodiscard]] std::unique_ptr<GoalPlayer> waitingPlayer();  // the entrance and the loader go by themselves
[[nodiscard]] std::unique_ptr<GoalPlayer> chooserPlayer();
[[nodiscard]] std::unique_ptr<GoalPlayer> shelfAndScalePlayer();
[[nodiscard]] std::unique_ptr<GoalPlayer> seafoodPlayer();
[[nodiscard]] std::unique_ptr<GoalPlayer> shoppingListPlayer();  // the toy and the clothes counter
[[nodiscard]] std::unique_ptr<GoalPlayer> checkoutPlayer();
[[nodiscard]] std::unique_ptr<GoalPlayer> dessertPlayer();
[[nodiscard]] std::unique_ptr<GoalPlayer> quizPlayer();

}  // namespace pantrio::sim
