// A checkout whose layout file is missing or too short still plays and can be left.
#include <gtest/gtest.h>

#include <optional>

#include "tests/game/counters/PackWithFile.h"
#include "tests/game/counters/checkout/CheckoutSim.h"

namespace pantrio::test {
namespace {

using Strings = std::vector<std::string>;

constexpr const char* kLayout = "s97InfoList.plist";

std::string point(int x, int y) {
    return "<dict><key>xx</key><integer>" + std::to_string(x) + "</integer><key>yy</key><integer>" +
           std::to_string(y) + "</integer></dict>";
}

// The amount picture and the word only; three coin places and two slot places.
std::string shortLayout() {
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)") +
           "<key>infoAry</key><array>" +
           "<dict><key>tag</key><string>3</string><key>img_x</key><string>960</string>"
           "<key>img_y</key><string>670</string><key>zOrder</key><string>3</string>"
           "<key>img</key><string>s97_1.png</string></dict>" +
           "<dict><key>tag</key><string>11</string><key>img_x</key><string>690</string>"
           "<key>img_y</key><string>726</string><key>zOrder</key><string>41</string>"
           "<key>img</key><string>s97digital1.png</string></dict>" +
           "</array><key>coinPositionAry</key><array>" + point(70, 335) + point(135, 335) + point(200, 335) +
           "</array><key>coinShadowPositionAry</key><array>" + point(555, 150) + point(640, 150) +
           "</array></dict></plist>";
}

// Looks from c.start, which is marked before the checkout scene is built, so complaints made while
// it is being built count too.
bool anyLogHas(CheckoutSim& c, const std::string& text) {
    for (const std::string& line : c.sim.logs(c.start)) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(CheckoutDamagedLayout, AMissingFileGivesAVisitWithoutPicturesThatCanBeLeft) {
    const PackWithFile pack(kLayout, std::nullopt);
    CheckoutSim c(5, 3, pack.options());
    EXPECT_TRUE(anyLogHas(c, kLayout)) << c.sim.traceText();
    c.checkedUntil(CheckoutSim::kDrawerOut + 0.5);
    // The register still speaks, the coins and slots are still made.
    EXPECT_GE(c.whenPlayed("s97five.mp3"), 0);
    EXPECT_GE(c.whenPlayed("s97drawer.wav"), 0);
    EXPECT_TRUE(c.node(40));
    EXPECT_TRUE(c.node(45));
    const std::size_t mark = c.sim.mark();
    c.sim.back();
    c.sim.advance(1);
    EXPECT_EQ(sceneChanges(c.sim, mark), Strings{"replace NewChooseLayer"});
}

TEST(CheckoutDamagedLayout, ShortListsAreLoggedAndNeverReadPastTheirEnd) {
    const PackWithFile pack(kLayout, shortLayout());
    CheckoutSim c(5, 2, pack.options());
    EXPECT_TRUE(anyLogHas(c, "\"coinPositionAry\" has 3 entries, 10 needed")) << c.sim.traceText();
    EXPECT_TRUE(anyLogHas(c, "\"coinShadowPositionAry\" has 2 entries, 5 needed")) << c.sim.traceText();
    c.checkedUntil(CheckoutSim::kDrawerOut + 0.9);
    EXPECT_EQ(c.node(33)->pos(), engine::Point(200, 335));
    EXPECT_EQ(c.node(34)->pos(), engine::Point(0, 0));
    EXPECT_EQ(c.node(42)->pos(), engine::Point(640, 150));
    EXPECT_EQ(c.node(43)->pos(), engine::Point(0, 0));
    // A coin still lands on a slot of the file, and the visit goes on to its end.
    c.drag(c.node(33)->pos(), {555, 150});
    EXPECT_EQ(c.node(33)->pos(), engine::Point(555, 150));
    const std::size_t mark = c.sim.mark();
    c.sim.tap(40, 718);
    c.sim.advance(1);
    EXPECT_EQ(sceneChanges(c.sim, mark), Strings{"replace NewChooseLayer"});
}

}  // namespace
}  // namespace pantrio::test
