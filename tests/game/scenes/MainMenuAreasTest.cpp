// The main menu's touch areas, as it states them for the player's F4: they hold the points its
// tests and the storyboard tap, and a tap in each does what the area says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/scene/Scene.h"
#include "game/app/toolkit/TouchAreas.h"
#include "game/scenes/TQMainLayer.h"
#include "tests/support/Sim.h"

namespace pantrio::test {
namespace {

std::vector<TouchArea> menuAreas(Sim& sim) {
    std::vector<TouchArea> areas;
    auto* menu = dynamic_cast<TQMainLayer*>(sim.engine().director().runningScene()->children().front().get());
    EXPECT_NE(menu, nullptr);
    if (menu != nullptr) {
        menu->touchAreas(areas);
    }
    return areas;
}

TEST(MainMenuAreas, HoldThePointsThatAreTappedAndEachTapDoesWhatItsAreaSays) {
    const struct {
        const char* area;
        engine::Point tapped;
        const char* leadsTo;  // the layer a tap there brings ("" none)
    } cases[] = {
        {"big button", {690, 350}, "TQStartLionLayer"},
        {"quiz", {154, 487}, "Fruits_TestLayer"},
        {"video", {1115, 255}, ""},
        {"lion", {337, 247}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        Sim sim;
        sim.advance(1.5);
        const std::vector<TouchArea> areas = menuAreas(sim);
        ASSERT_EQ(areas.size(), 4u);
        std::vector<std::string> holding;
        for (const TouchArea& area : areas) {
            if (area.rect.containsPoint(c.tapped)) {
                holding.push_back(area.name);
            }
        }
        EXPECT_EQ(holding, std::vector<std::string>{c.area});
        const std::size_t mark = sim.mark();
        sim.tap(c.tapped.x, c.tapped.y);
        sim.advance(2);
        const auto scenes = sim.eventsSince(mark, "scene");
        if (*c.leadsTo == '\0') {
            EXPECT_TRUE(scenes.empty());
        } else {
            ASSERT_FALSE(scenes.empty());
            EXPECT_EQ(scenes.front().str("layer"), c.leadsTo);
        }
    }
}

}  // namespace
}  // namespace pantrio::test
