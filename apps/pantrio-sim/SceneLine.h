#pragma once

#include <string>
#include <string_view>

namespace pantrio::sim {

// A scene of the game by its words, "NAME [ARGS]" ("checkout 3 5", "quiz 2"): the simulator's
// `scene` line and the player's scene picker. The scene is made by the game's own scene function
// and replaces the running one without a transition (it takes effect at the next frame, like any
// scene change).

// False with `error` saying why when the words name no scene of the game or give it the wrong
// number of whole-number arguments.
[[nodiscard]] bool checkSceneWords(std::string_view words, std::string& error);
// Asks the director for the scene; false when the words do not check out (nothing happens then).
bool runSceneWords(std::string_view words);

// "main-menu, store-entrance, ..., checkout AMOUNT KIND, ...": every scene, for messages and usage.
[[nodiscard]] std::string sceneChoices();

}  // namespace pantrio::sim
