// The result layer: what it shows for each count, how the digits roll, and its one button.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/quiz/MyWinLayer.h"
#include "tests/game/GameTrace.h"
#include "tests/support/Sim.h"

namespace pantrio::test {
namespace {

// One row of the table: a count and what the layer must show and play for it.
struct Shown {
    int count;
    const char* face;  // null: none
    const char* text;
    int tens;  // -1: no digits
    int units;
    const char* endSound;
};

// The counts sit on both sides of each change: 0 has its own face and text and no digits, 1 and 2
// have no face, 3 brings the second face, and from 10 on the tens digit is used and the roll ends
// with another sound.
constexpr Shown kShown[] = {
    {0, "winGame/lian1.png", "winGame/nuli.png", -1, -1, nullptr},
    {1, nullptr, "winGame/huode.png", 0, 1, "winGame/winVoid.mp3"},
    {2, nullptr, "winGame/huode.png", 0, 2, "winGame/winVoid.mp3"},
    {3, "winGame/lian2.png", "winGame/huode.png", 0, 3, "winGame/winVoid.mp3"},
    {7, "winGame/lian2.png", "winGame/huode.png", 0, 7, "winGame/winVoid.mp3"},
    {10, "winGame/lian2.png", "winGame/huode.png", 1, 0, "winGame/numVoid.mp3"},
    {12, "winGame/lian2.png", "winGame/huode.png", 1, 2, "winGame/numVoid.mp3"},
};

// Where each child sits: by tag, or by picture for the face and the text, which depend on the count.
const std::map<std::string, engine::Point> kPlaces = {
    {"1001", {640, 384}},
    {"1002", {640, 384}},
    {"winGame/lian1.png", {640, 600}},
    {"winGame/lian2.png", {636, 506}},
    {"winGame/nuli.png", {645, 235}},
    {"winGame/huode.png", {640, 211}},
    {"1005", {660, 211}},
    {"1006", {620, 211}},
    {"1007", {500, 120}},
};

// The digit a sprite's window of the strip shows (the strip has digit d's top edge at 450 - 50 d).
int digitShown(const engine::Node* node) {
    // A window at y 350 gives (450 - 350) / 50 = 2, one at 450 gives 0. A null node fails the cast
    // too and gives -1, the table's value for "no digits", so missing digits need no case of their
    // own in the test.
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    if (sprite == nullptr) {
        return -1;
    }
    return static_cast<int>((450 - sprite->textureRect().origin.y) / 50);
}

TEST(ResultLayer, ShowsTheCountWithItsFaceAndRollsTheDigitsToIt) {
    for (const Shown& shown : kShown) {
        SCOPED_TRACE("count " + std::to_string(shown.count));
        Sim sim;
        sim.advance(1.5);
        engine::Scene* scene = engine::Scene::create();
        sim.engine().director().replaceScene(scene);
        sim.frames(1);
        // Set by the layer's callback; it starts at 0 for each count, so a press from an earlier
        // row cannot pass for this one.
        int pressed = 0;
        MyWinLayer* win = MyWinLayer::createTheWinLayer(scene, [&](int type) { pressed = type; });
        win->createTheLayer(shown.count);
        // Marked between building the layer and adding it to the scene: the entrance sound
        // expected below must come from the layer's entering, not from createTheLayer.
        const std::size_t mark = sim.mark();
        scene->addChild(win, 99);
        // Long enough for the longest roll in the table to end, and the time the glow's angle is
        // checked against.
        sim.advance(1.0);

        const Dump dump = sim.dump();
        const auto layer = dump.scene().byType("MyWinLayer");
        ASSERT_TRUE(layer);
        const auto face = layer->byTag(MyWinLayer::kFaceTag);
        EXPECT_EQ(face.has_value(), shown.face != nullptr);
        if (face && shown.face != nullptr) {
            EXPECT_EQ(face->file(), shown.face);
        }
        EXPECT_EQ(layer->byTag(MyWinLayer::kTextTag)->file(), shown.text);

        // The dark screen first, then everything else at z 600 in the order it was added, each in its
        // place.
        const auto children = layer->children();
        ASSERT_FALSE(children.empty());
        EXPECT_EQ(children[0].type(), "LayerColor");
        EXPECT_EQ(children[0].z(), 0);
        EXPECT_EQ(children[0].opacity(), 180);
        EXPECT_EQ(children[0].size().width, 1280);
        EXPECT_EQ(children[0].size().height, 768);
        std::vector<int> order;
        for (std::size_t i = 1; i < children.size(); ++i) {
            const NodeView& child = children[i];
            order.push_back(child.tag());
            EXPECT_EQ(child.z(), 600) << "tag " << child.tag();
            // The face and the text are looked up by file, since each has two pictures with places
            // of their own; the other children go by their tag, such as "1005".
            const auto place =
                kPlaces.find(child.tag() == MyWinLayer::kFaceTag || child.tag() == MyWinLayer::kTextTag
                                 ? child.file().value_or("")
                                 : std::to_string(child.tag()));
            // Stops the test for a child without a known place, because the next lines read
            // through the iterator.
            ASSERT_NE(place, kPlaces.end()) << "tag " << child.tag();
            EXPECT_EQ(child.pos().x, place->second.x) << "tag " << child.tag();
            EXPECT_EQ(child.pos().y, place->second.y) << "tag " << child.tag();
        }
        std::vector<int> expectedOrder{MyWinLayer::kGlowTag, MyWinLayer::kFrameTag};
        if (shown.face != nullptr) {
            expectedOrder.push_back(MyWinLayer::kFaceTag);
        }
        expectedOrder.push_back(MyWinLayer::kTextTag);
        if (shown.tens >= 0) {
            // The units are added before the tens, though they stand to the right of them.
            expectedOrder.insert(expectedOrder.end(), {MyWinLayer::kUnitsTag, MyWinLayer::kTensTag});
        }
        expectedOrder.push_back(MyWinLayer::kMenuTag);
        EXPECT_EQ(order, expectedOrder);
        // 360 degrees in 6 s make 60 after the one second run above; the tolerance of 1 degree is
        // one frame's turn at 60 frames a second.
        EXPECT_NEAR(layer->byTag(MyWinLayer::kGlowTag)->rot(), 60, 1) << "the glow turns once in 6 s";
        EXPECT_EQ(digitShown(win->childByTag(MyWinLayer::kTensTag)), shown.tens);
        EXPECT_EQ(digitShown(win->childByTag(MyWinLayer::kUnitsTag)), shown.units);

        // The entrance sound, then the end of the roll once.
        const auto sounds = effects(sim, mark);
        // For counts 1 to 9 both sounds are the same file, so it must be heard twice; for 0 it is
        // heard once, as nothing rolls.
        std::vector<std::string> expected{"winGame/winVoid.mp3"};
        if (shown.endSound != nullptr) {
            expected.emplace_back(shown.endSound);
        }
        EXPECT_EQ(sounds, expected);

        // The place of tag 1007 in kPlaces, which is the menu with the continue button.
        sim.tap(500, 120);
        EXPECT_EQ(pressed, MyWinLayer::kContinueTag);
    }
}

TEST(ResultLayer, TwelveTakesFifteenTicksUnitsFirst) {
    Sim sim;
    sim.advance(1.5);
    engine::Scene* scene = engine::Scene::create();
    sim.engine().director().replaceScene(scene);
    sim.frames(1);
    MyWinLayer* win = MyWinLayer::createTheWinLayer(scene, {});
    win->createTheLayer(12);
    scene->addChild(win, 99);
    std::vector<std::pair<int, int>> seen;  // (tens, units) after each tick
    for (int tick = 0; tick < 20; ++tick) {
        // The tick is called by hand and the simulator is not advanced after the layer is added,
        // so no scheduled ticks mix in and entry i of seen is the state after tick i + 1.
        win->scheduleCallback1(0.01f);
        const auto* tens = dynamic_cast<const engine::Sprite*>(win->childByTag(MyWinLayer::kTensTag));
        const auto* units = dynamic_cast<const engine::Sprite*>(win->childByTag(MyWinLayer::kUnitsTag));
        ASSERT_TRUE(tens != nullptr && units != nullptr);
        seen.emplace_back(static_cast<int>(tens->textureRect().origin.y),
                          static_cast<int>(units->textureRect().origin.y));
    }
    // Ten ticks bring the units window from 450 to 350 (digit 2), then five the tens to 400 (digit 1).
    EXPECT_EQ(seen[9], std::make_pair(450, 350));
    // Each tick moves one window by 10: 100 / 10 = 10 ticks for the units, then 50 / 10 = 5 for
    // the tens, so the fifteenth tick, at index 14, is the last that changes anything.
    EXPECT_EQ(seen[14], std::make_pair(400, 350));
    EXPECT_EQ(seen[19], std::make_pair(400, 350)) << "the roll went past its digits";
}

}  // namespace
}  // namespace pantrio::test
