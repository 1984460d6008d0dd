#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace engine {
class Scene;
}

namespace pantrio {

// Every scene the game has, by a short name, made through the game's own scene functions: for the
// simulator's `scene` line, the player's scene picker and the monkey. The numbers are the scene
// function's arguments, counted against `minArgs`..`maxArgs` by the caller.
//
//   const SceneEntry* entry = findScene("checkout");
//   if (entry != nullptr) director.replaceScene(entry->make({7, 5}));
struct SceneEntry {
    const char* name;
    const char* arguments;  // how the arguments read, for usage texts ("AMOUNT KIND"); "" for none
    int minArgs;
    int maxArgs;
    engine::Scene* (*make)(const std::vector<int>& args);
};

[[nodiscard]] std::span<const SceneEntry> sceneTable();
// Null when the game has no scene of that name.
[[nodiscard]] const SceneEntry* findScene(std::string_view name);

}  // namespace pantrio
