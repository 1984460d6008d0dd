/*
 * Turns the layout plist into three lists: fixed pictures, coin places and slot places. File order
 * is kept, so an entry's index is the number of its coin or slot. No layout is kept between calls;
 * each read() builds a new one for the caller. The page's set-up uses shortfalls() to log short
 * lists, and later lookups go through the range check in at().
 */
#include "game/counters/checkout/CheckoutLayout.h"

#include "engine/engine/Engine.h"
#include "engine/resources/Plist.h"

namespace pantrio::checkout {
namespace {

std::vector<engine::Point> pointsOf(const engine::PlistValue& list) {
    std::vector<engine::Point> points;
    points.reserve(list.size());
    for (const engine::PlistValue& entry : list.items()) {
        points.emplace_back(static_cast<float>(entry["xx"].asInt()), static_cast<float>(entry["yy"].asInt()));
    }
    return points;
}

}  // namespace

CheckoutLayout CheckoutLayout::read() {
    engine::Engine& engine = *engine::Engine::current();
    const engine::PlistValue root = engine::readPlist(engine.files(), engine.log(), kFile);
    CheckoutLayout layout;
    for (const engine::PlistValue& entry : root["infoAry"].items()) {
        Picture picture;
        picture.tag = entry["tag"].asInt();
        picture.position = {static_cast<float>(entry["img_x"].asInt()),
                            static_cast<float>(entry["img_y"].asInt())};
        picture.z = entry["zOrder"].asInt();
        picture.frame = entry["img"].text();
        layout.pictures.push_back(std::move(picture));
    }
    layout.coins = pointsOf(root["coinPositionAry"]);
    layout.slots = pointsOf(root["coinShadowPositionAry"]);
    return layout;
}

std::vector<std::string> CheckoutLayout::shortfalls(int coinCount, int slotCount) const {
    std::vector<std::string> out;
    auto check = [&](const char* key, const std::vector<engine::Point>& points, int needed) {
        // Only too few entries are reported; extra ones pass. With 3 slots needed, a list of 2
        // yields a text and a list of 10 none.
        if (static_cast<int>(points.size()) < needed) {
            out.push_back(std::string(kFile) + ": \"" + key + "\" has " + std::to_string(points.size()) +
                          " entries, " + std::to_string(needed) + " needed");
        }
    };
    check("coinPositionAry", coins, coinCount);
    check("coinShadowPositionAry", slots, slotCount);
    return out;
}

engine::Point CheckoutLayout::at(const std::vector<engine::Point>& points, int index) {
    // Testing for a negative first keeps it from becoming a huge index in the cast below.
    if (index < 0 || index >= static_cast<int>(points.size())) {
        return {};
    }
    return points[static_cast<std::size_t>(index)];
}

}  // namespace pantrio::checkout
