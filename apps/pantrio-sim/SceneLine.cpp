/*
 * Resolves the words of a scene line against the game's scene table and, when asked, makes that
 * scene the running one. Checking and running both go through read, so they accept exactly the
 * same words. Only runSceneWords reaches the director.
 */
#include "apps/pantrio-sim/SceneLine.h"

#include <limits>
#include <sstream>
#include <vector>

#include "apps/pantrio-sim/Numbers.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "game/app/SceneTable.h"

namespace pantrio::sim {
namespace {

// A null entry means the words were refused; both callers test that and nothing else.
struct SceneWords {
    const SceneEntry* entry = nullptr;
    std::vector<int> args;
};

std::string usageOf(const SceneEntry& entry) {
    std::string usage = entry.name;
    // Tests the first character, so a scene without arguments needs an empty string here, not a
    // null pointer.
    if (*entry.arguments != '\0') {
        usage += " ";
        usage += entry.arguments;
    }
    return usage;
}

SceneWords read(std::string_view words, std::string& error) {
    std::istringstream in{std::string(words)};
    std::string name;
    in >> name;
    SceneWords out;
    out.entry = findScene(name);
    if (out.entry == nullptr) {
        // Blank words leave the name empty, which gets its own wording instead of an unknown scene
        // with no name.
        error = (name.empty() ? std::string("scene wants a name") : "unknown scene '" + name + "'") +
                "; one of: " + sceneChoices();
        return {};
    }
    for (std::string word; in >> word;) {
        const auto n = parseInteger(word);
        // The range is checked before the cast to int, so 3000000000 is refused instead of being
        // cut down to some other number.
        if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) {
            error = "'" + word + "' is not a whole number; usage: scene " + usageOf(*out.entry);
            return {};
        }
        out.args.push_back(static_cast<int>(*n));
    }
    const auto count = static_cast<int>(out.args.size());
    // Both bounds are inclusive. The count comes after the conversion, so a word that is not a
    // number is reported before a wrong count.
    if (count < out.entry->minArgs || count > out.entry->maxArgs) {
        error = "scene " + name + " takes " +
                (out.entry->maxArgs == 0 ? std::string("no arguments") : std::string(out.entry->arguments)) +
                "; usage: scene " + usageOf(*out.entry);
        return {};
    }
    return out;
}

}  // namespace

bool checkSceneWords(std::string_view words, std::string& error) {
    return read(words, error).entry != nullptr;
}

bool runSceneWords(std::string_view words) {
    std::string error;
    const SceneWords scene = read(words, error);
    // The reason is dropped here; a caller that wants to show it calls checkSceneWords with the
    // same words.
    if (scene.entry == nullptr) {
        return false;
    }
    engine::director().replaceScene(scene.entry->make(scene.args));
    return true;
}

std::string sceneChoices() {
    std::string out;
    for (const SceneEntry& entry : sceneTable()) {
        out += out.empty() ? "" : ", ";
        out += usageOf(entry);
    }
    return out;
}

}  // namespace pantrio::sim
