// The vegetable and fruit counter's scene, picture for picture, against the numbers the game gives.
#include <gtest/gtest.h>

#include "tests/game/counters/VegetablesFruitFixture.h"

namespace pantrio::test {
namespace {

// Name, z and tag together identify a node; position, scale and visibility are what the test then
// compares. A node without a frame is matched by its file name instead.
struct Picture {
    const char* name;  // frame or file
    int z;
    int tag;
    engine::Point pos;
    float scaleX;
    bool visible;
};

std::optional<NodeView> pictureOf(Stall& s, const Picture& p) {
    const auto found = s.childrenWhere([&p](const NodeView& n) {
        return n.frame().value_or(n.file().value_or("")) == p.name && n.z() == p.z && n.tag() == p.tag;
    });
    // Two matching nodes count as a failure just like none, so a picture added twice is caught as
    // well as a missing one.
    if (found.size() != 1) {
        return std::nullopt;
    }
    return found.front();
}

TEST(VegetablesFruitLayout, LaysOutItsFixedPictures) {
    struct Variant {
        int variant;
        const char* background;
        const char* front;
        const char* sentence;
        const char* music;
        const char* sound;
    };
    for (const Variant v :
         {Variant{1, "s92BG.png", "s92box1.png", "s92Sent_1.png", "s92bgmusic.mp3", "s92lion.mp3"},
          Variant{2, "s95Bg.png", "s95Bg2.png", "s95Sent_1.png", "s95bgmusic.mp3", "s95lion.mp3"}}) {
        SCOPED_TRACE(v.background);
        sim::Options options = Sim::defaultOptions();
        Stall s(v.variant, options);
        const std::vector<Picture> pictures = {
            {v.background, 0, -1, {640, 384}, 1.25f, true},
            {v.front, 50, -1, {640, 384}, 1.25f, true},
            {"s92Icon_Unhappy1.png", 51, -1, {1014, 291}, 1, true},
            {"s92WeighNO_0.png", 98, -1, {784, 68}, 1, true},
            {"s90001.png", 105, -1, {148, 712}, 1, false},
            {"PuSent_its enough.png", 105, -1, {148, 712}, 1, false},
            {v.sentence, 1001, 999, {230, 300}, 1, true},
            {"s92LionWait_.png", 1001, -1, {180, 98}, 0.8f, true},
        };
        for (const Picture& p : pictures) {
            SCOPED_TRACE(p.name);
            const auto node = pictureOf(s, p);
            // Stops at a missing picture, since the checks below read through the optional, and
            // prints the whole layer to show what was there instead.
            ASSERT_TRUE(node) << s.layerNode().describe();
            EXPECT_EQ(node->pos(), p.pos);
            EXPECT_FLOAT_EQ(node->scaleX(), p.scaleX);
            EXPECT_EQ(node->visible(), p.visible);
        }
        // The scale plays look A from its first frame.
        const auto scale = s.childrenWhere(
            [](const NodeView& n) { return n.z() == 98 && n.pos() == engine::Point(804, 89); });
        // The scale is looked up by z and place, not by name, because its frame changes while it
        // plays. The number picture shares z 98 but stands elsewhere.
        ASSERT_EQ(scale.size(), 1u);
        EXPECT_EQ(scale[0].frame(), "s92WeighA_0001.png");
        // Price cards: one a cell, tag 700 + cell.
        const engine::Point priceAt[] = {{232, 502}, {608, 502}, {984, 502}, {234, 260}, {604, 260}};
        // A sold-out card hangs in the upper part of its cell, a price card lower down.
        const engine::Point soldOutAt[] = {{166, 637}, {542, 637}, {924, 637}, {152, 388}, {534, 388}};
        for (int cell = 0; cell < 5; ++cell) {
            const auto card = s.childByTag(700 + cell);
            ASSERT_TRUE(card);
            // Which cells have stock depends on the stall's random choice, so either of the cell's
            // two places passes. A card standing at another cell's place fails.
            EXPECT_TRUE(card->pos() == priceAt[cell] || card->pos() == soldOutAt[cell]) << card->describe();
        }
        // Exactly one: a second play during the set-up would be a fault just as much as silence.
        EXPECT_EQ(s.sim.events("effect", [&v](const Event& e) { return e.str("file") == v.sound; }).size(),
                  1u);
        EXPECT_EQ(s.sim
                      .events("music",
                              [&v](const Event& e) { return e.str("file") == v.music && e.boolean("loop"); })
                      .size(),
                  1u);
    }
}

TEST(VegetablesFruitLayout, ItemsTakeTheirCellsPlacesAndTags) {
    // A few places read straight off the home points and the offset tables.
    struct Place {
        int variant;
        int kind;
        int cell;
        int item;
        engine::Point at;
    };
    // Each row names variant, kind, cell and place within the cell, then the resulting point. Rows
    // of one kind in different cells, such as kind 3 in cells 0 and 3, show that the offset
    // follows the cell.
    const Place places[] = {
        {1, 3, 0, 0, {79, 675}},  {1, 3, 3, 3, {205, 332}}, {1, 1, 2, 5, {927, 554}},
        {1, 6, 4, 3, {485, 328}}, {1, 5, 1, 0, {554, 666}}, {2, 6, 0, 4, {188, 578}},
        {2, 3, 4, 1, {571, 351}}, {2, 1, 2, 0, {840, 634}}, {2, 4, 2, 2, {900, 637}},
        {2, 5, 4, 2, {602, 381}},
    };
    for (const Place& p : places) {
        const auto& data = shelf::variantFor(p.variant);
        // Kinds count from 1 and the tables from 0, hence kind - 1. For the row {1, 3, 3, 3} this
        // adds homes[2][3] and offsets[2][3] and expects (205, 332).
        EXPECT_EQ(data.homes[p.kind - 1][p.item] + data.offsets[p.kind - 1][p.cell], p.at)
            << "variant " << p.variant << " kind " << p.kind << " cell " << p.cell;
    }
    // Tags after placement: a good tomato at place 0 is 10, a bad one 100; a bad corn at place 4 604.
    EXPECT_EQ(shelf::kindOfTag(10), 1);
    // Good tags are ten times the kind plus the place, bad ones a hundred times: 604 / 100 gives
    // kind 6, place 4.
    EXPECT_EQ(shelf::kindOfTag(100), 1);
    EXPECT_EQ(shelf::kindOfTag(604), 6);
    // Price cards start at 700 and the pay button is 222. Both must give 0, because the fixture
    // takes every layer child with a non-zero kind for an item; by its hundreds alone, 222 would
    // pass as a bad item of kind 2.
    EXPECT_EQ(shelf::kindOfTag(700), 0);
    EXPECT_EQ(shelf::kindOfTag(222), 0);
}

TEST(VegetablesFruitLayout, AnUnknownVariantOpensTheVegetablesAndSaysSo) {
    // CounterSim is used directly because Stall turns every number other than 2 into variant 1,
    // and the 7 would never reach the layer.
    CounterSim c(+[] { return Vegetables_Fruit_Layer::scene(7); });
    EXPECT_EQ(c.sim.dump().layer(), "Vegetables_Fruit_Layer");
    const auto logs = c.sim.logs();
    EXPECT_EQ(
        std::count(logs.begin(), logs.end(), "Vegetables_Fruit_Layer: no variant 7, opening the vegetables"),
        1);
    // The vegetable background proves that the fallback really built that variant and did not
    // merely log it.
    EXPECT_EQ(c.childrenWhere([](const NodeView& n) { return n.frame() == "s92BG.png"; }).size(), 1u);
}

}  // namespace
}  // namespace pantrio::test
