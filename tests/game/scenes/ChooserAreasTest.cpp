// The department chooser's touch areas, as it states them for the player's F4: each department's
// picture where the strip has it, and a tap in the middle of one opens that department.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/scene/Scene.h"
#include "game/app/toolkit/TouchAreas.h"
#include "game/scenes/NewChooseLayer.h"
#include "tests/support/Sim.h"

namespace pantrio::test {
namespace {

std::vector<TouchArea> chooserAreas(Sim& sim) {
    std::vector<TouchArea> areas;
    auto* chooser =
        dynamic_cast<NewChooseLayer*>(sim.engine().director().runningScene()->children().front().get());
    EXPECT_NE(chooser, nullptr);
    if (chooser != nullptr) {
        chooser->touchAreas(areas);
    }
    return areas;
}

TEST(ChooserAreas, EachAreaOnTheScreenOpensItsDepartment) {
    const struct {
        const char* area;
        const char* layer;
    } departments[] = {
        {"Seafood", "TQSeaFoodLayer"},
        {"Desserts", "BuyDessertsLayer"},
        {"Vegetable", "Vegetables_Fruit_Layer"},
        {"Fruits", "Vegetables_Fruit_Layer"},
        {"Cloth", "BuyClothesLayer"},
        {"Toys", "BuyToysLayer"},
    };
    // The strip settled, and pulled a department and a half to the left: the areas go with it.
    const struct {
        const char* script;
        std::vector<std::string> shown;
    } strips[] = {
        {"wait 1.5\nscene chooser\nwait 3", {"Seafood", "Desserts"}},
        {"wait 1.5\nscene chooser\nwait 3\ndrag 1000 360 100 360 1\nwait 2", {"Desserts", "Vegetable"}},
    };
    for (const auto& strip : strips) {
        SCOPED_TRACE(strip.script);
        std::vector<std::string> opened;
        for (const auto& d : departments) {
            SCOPED_TRACE(d.area);
            Sim sim;
            ASSERT_TRUE(sim.run(strip.script));
            const std::vector<TouchArea> areas = chooserAreas(sim);
            ASSERT_EQ(areas.size(), 6u);
            const TouchArea* area = nullptr;
            for (const TouchArea& a : areas) {
                area = a.name == d.area ? &a : area;
            }
            ASSERT_NE(area, nullptr);
            // The middle of what the screen shows of it; none until the strip is moved.
            const float left = std::max(area->rect.minX(), 0.0f);
            const float right = std::min(area->rect.maxX(), 1280.0f);
            if (right - left < 20) {
                continue;
            }
            const std::size_t mark = sim.mark();
            sim.tap((left + right) / 2, area->rect.midY());
            const auto scenes = sim.eventsSince(mark, "scene");
            ASSERT_EQ(scenes.size(), 1u);
            EXPECT_EQ(scenes.front().str("layer"), d.layer);
            opened.push_back(d.area);
        }
        EXPECT_EQ(opened, strip.shown);
    }
}

}  // namespace
}  // namespace pantrio::test
