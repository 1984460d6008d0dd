#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/scene/Scene.h"
#include "game/app/toolkit/TouchAreas.h"
#include "tests/support/Sim.h"

// The touch and drop areas a scene states for the player's F4, as the areas tests read them.
namespace pantrio::test {

// The areas the running scene's layer states now; none when it states none.
inline std::vector<TouchArea> statedAreas(Sim& sim) {
    std::vector<TouchArea> areas;
    engine::Scene* scene = sim.engine().director().runningScene();
    if (scene != nullptr && !scene->children().empty()) {
        if (const auto* stated = dynamic_cast<const TouchAreas*>(scene->children().front().get())) {
            stated->touchAreas(areas);
        }
    }
    return areas;
}

// The names of the stated areas (of one kind, when given) that hold the point, in the order stated.
inline std::vector<std::string> areasAt(const std::vector<TouchArea>& areas, engine::Point p,
                                        std::optional<TouchArea::Kind> kind = std::nullopt) {
    std::vector<std::string> names;
    for (const TouchArea& area : areas) {
        if ((!kind || area.kind == *kind) && area.rect.containsPoint(p)) {
            names.push_back(area.name);
        }
    }
    return names;
}

}  // namespace pantrio::test
