// The pieces every counter shares: one finger carrying one item, and the word card.
#include <gtest/gtest.h>

#include "engine/core/Ptr.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/input/Touch.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/counters/base/ItemDrag.h"
#include "game/counters/base/WordCard.h"
#include "tests/game/GameTrace.h"
#include "tests/game/counters/base/BaseStage.h"
#include "tests/support/Sim.h"

namespace pantrio::test {
namespace {

using Stage = BaseStage;

// Two touches with different ids compete for one ItemDrag, so each call shows whether the drag
// tells fingers apart by the touch it was picked with.
TEST(ItemDrag, OneFingerCarriesOneItemAndOnlyThatFingerMovesIt) {
    Stage stage;
    engine::Sprite* a = stage.item({100, 100});
    engine::Sprite* b = stage.item({300, 100});
    engine::Ptr<engine::Touch> first(new engine::Touch(0, {100, 100}));
    engine::Ptr<engine::Touch> second(new engine::Touch(1, {300, 100}));
    // The touch is used after this, so the Ptr holds a reference of its own; this gives up the one
    // that came with new.
    first->release();
    second->release();

    ItemDrag drag;
    EXPECT_FALSE(drag.carrying());
    ASSERT_TRUE(drag.pick(a, first.get(), 99));
    EXPECT_EQ(a->zOrder(), 99);
    EXPECT_EQ(drag.pickUpPoint(), engine::Point(100, 100));
    // A refused pick must leave the item as it was: b does not get the 99 asked for here.
    EXPECT_FALSE(drag.pick(b, second.get(), 99)) << "a second item while one is carried";
    EXPECT_EQ(b->zOrder(), 49);
    EXPECT_TRUE(drag.follows(first.get()));
    EXPECT_FALSE(drag.follows(second.get()));

    // Another finger's move is ignored without an error, so a caller may pass on every touch; a
    // stays at (100, 100).
    drag.follow(second.get(), {500, 500});
    EXPECT_EQ(a->position(), engine::Point(100, 100));
    drag.follow(first.get(), {150, 120});
    EXPECT_EQ(a->position(), engine::Point(150, 120));

    EXPECT_EQ(drag.drop(), a);
    EXPECT_FALSE(drag.carrying());
    EXPECT_FALSE(drag.follows(first.get()));
    // The drop was at (150, 120), yet the point still reads where the carry began.
    EXPECT_EQ(drag.pickUpPoint(), engine::Point(100, 100)) << "kept for the way back";
    // With nothing carried, drop gives null, so a caller must test the result before using it.
    EXPECT_EQ(drag.drop(), nullptr);
    EXPECT_TRUE(drag.pick(b, second.get(), 99));
}

TEST(ItemDrag, SendHomeArrivesThenCalls) {
    Stage stage;
    engine::Sprite* a = stage.item({400, 300});
    double arrivedAt = -1;
    ItemDrag::sendHome(a, {100, 100}, 0.2f, [&] { arrivedAt = stage.sim.now(); });
    const double start = stage.sim.now();
    stage.sim.advance(0.1);
    // Half of 0.2 s covers half of the 300 points: 400 - 150 = 250. One frame covers 25 points, so
    // a move running a frame early or late fails here.
    EXPECT_NEAR(a->position().x, 250, 10);
    stage.sim.advance(0.15);
    EXPECT_EQ(a->position(), engine::Point(100, 100));
    // The call comes in the first frame at or past 0.2 s, hence a frame of tolerance, plus a
    // little for rounding.
    EXPECT_NEAR(arrivedAt - start, 0.2, 1.0 / 60 + 1e-3);
}

TEST(ItemDrag, LastHitIsTheLastItemOfTheListUnderThePoint) {
    Stage stage;
    std::vector<engine::Ptr<engine::Sprite>> list;
    list.emplace_back(stage.item({100, 100}));
    list.emplace_back(stage.item({150, 100}));
    list.emplace_back(stage.item({600, 100}));
    // The first two boxes span 50..150 and 100..200 in x, so 125 lies in both and the later item
    // wins.
    EXPECT_EQ(ItemDrag::lastHit(list, {125, 100}), list[1].get());
    EXPECT_EQ(ItemDrag::lastHit(list, {600, 100}), list[2].get());
    EXPECT_EQ(ItemDrag::lastHit(list, {900, 700}), nullptr);
}

TEST(ItemDrag, FirstAndLastHitWithThePlainBoxOrASquareFromTheCorner) {
    Stage stage;
    // Plain pointers here, Ptr elements in the test above: the hit search has to take both kinds
    // of list.
    std::vector<engine::Sprite*> list{stage.item({300, 300}), stage.item({340, 300}), stage.item({800, 300})};
    struct Case {
        engine::Point p;
        int firstBox, lastBox, firstSquare, lastSquare;  // index in the list, -1 for none
    };
    // Boxes: 250..350, 290..390, 750..850 in x; 250..350 in y. Squares of 150 from their corners:
    // 250..400, 290..440, 750..900 in x; 250..400 in y.
    const Case cases[] = {
        {{320, 300}, 0, 1, 0, 1},   {{260, 260}, 0, 0, 0, 0},     {{380, 300}, 1, 1, 0, 1},
        {{395, 395}, -1, -1, 0, 1}, {{420, 390}, -1, -1, 1, 1},   {{240, 300}, -1, -1, -1, -1},
        {{880, 380}, -1, -1, 2, 2}, {{300, 245}, -1, -1, -1, -1},
    };
    auto at = [&list](int i) { return i < 0 ? nullptr : list[static_cast<std::size_t>(i)]; };
    // The square is measured from the box's lower left corner, not its centre, so it adds 50
    // points to the right and above only. (380, 300) is past the first box's 350 but inside its
    // square's 400, so the first hit changes from 1 to 0.
    const ItemDrag::CornerSquare square{{150, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.p.x << "," << c.p.y);
        EXPECT_EQ(ItemDrag::firstHit(list, c.p), at(c.firstBox));
        EXPECT_EQ(ItemDrag::lastHit(list, c.p), at(c.lastBox));
        EXPECT_EQ(ItemDrag::firstHit(list, c.p, square), at(c.firstSquare));
        EXPECT_EQ(ItemDrag::lastHit(list, c.p, square), at(c.lastSquare));
    }
}

TEST(ItemDrag, ACarryKeepsItsOffsetOrMovesByItsRuleUntilTheDrop) {
    Stage stage;
    engine::Sprite* toy = stage.item({300, 300});
    engine::Sprite* card = stage.item({130, 335});
    engine::Sprite* animal = stage.item({600, 100});
    engine::Ptr<engine::Touch> finger(new engine::Touch(0, {300, 300}));
    finger->release();

    ItemDrag drag;
    ASSERT_TRUE(drag.pick(toy, finger.get(), 66, engine::Point(0, 40)));
    EXPECT_EQ(toy->position(), engine::Point(300, 300)) << "nothing moves before the first follow";
    drag.follow(finger.get(), {310, 300});
    EXPECT_EQ(toy->position(), engine::Point(310, 340));
    // The offset is added to the finger's point each time, not to the item's last position: 120 +
    // 40 = 160, with nothing building up.
    drag.follow(finger.get(), {400, 120});
    EXPECT_EQ(toy->position(), engine::Point(400, 160));
    // Without this drop the next pick would be refused, as one item is still carried.
    drag.drop();

    // A rule: what goes with the item follows too, and the item may keep its x.
    const ItemDrag::Follow upAndDown = [card](engine::Node* item, engine::Point p) {
        // The rule does all the placing: x stays 600 and y becomes the finger's 140, while the
        // card goes to 650 - 170 = 480 and 140 + 75 = 215.
        item->setPosition(item->position().x, p.y);
        card->setPosition(p.x - 170, p.y + 75);
    };
    ASSERT_TRUE(drag.pick(animal, finger.get(), 4, upAndDown));
    drag.follow(finger.get(), {650, 140});
    EXPECT_EQ(animal->position(), engine::Point(600, 140));
    EXPECT_EQ(card->position(), engine::Point(480, 215));
    EXPECT_EQ(drag.drop(), animal);

    // The next plain carry forgets the last one's offset and rule.
    ASSERT_TRUE(drag.pick(toy, finger.get(), 99));
    drag.follow(finger.get(), {500, 500});
    EXPECT_EQ(toy->position(), engine::Point(500, 500));
    // Had the old rule still run, the card would now be at (330, 575).
    EXPECT_EQ(card->position(), engine::Point(480, 215));
}

TEST(WordCard, SaysTheWordShowsForAWhileAndCallsBackEvenWhenCutShort) {
    Stage stage;
    engine::frames().addFramesFromFile("Vegetables_Fruit_word.plist");
    WordCard card;
    card.attach(stage.layer, "s90001.png", "PuSent_its enough.png", {148, 712}, 105);
    EXPECT_FALSE(card.word()->isVisible());
    EXPECT_FALSE(card.backing()->isVisible());

    // Marked before setWord, so the list below holds just the sounds played from here on. The word
    // is heard at once, with no frame run and the card not yet shown.
    const std::size_t mark = stage.sim.mark();
    card.setWord("s92tomato.png", "pubtomato.mp3");
    EXPECT_EQ(effects(stage.sim, mark), (std::vector<std::string>{"pubtomato.mp3"}));
    EXPECT_EQ(card.word()->frameName(), "s92tomato.png");

    int firstEnded = 0;
    int secondEnded = 0;
    card.show({435, 719}, 1.0f, [&] { ++firstEnded; });
    stage.sim.frames(1);
    EXPECT_TRUE(card.word()->isVisible());
    EXPECT_TRUE(card.backing()->isVisible());
    EXPECT_EQ(card.word()->position(), engine::Point(435, 719));
    stage.sim.advance(0.5);
    card.show({722, 719}, 1.0f, [&] { ++secondEnded; });
    // No frame has run since the second show, so the first callback was called inside that call.
    EXPECT_EQ(firstEnded, 1) << "the card cut short still ends its first showing";
    // This is about 1.4 s after the first show. A timer left over from it would have hidden the
    // card by now.
    stage.sim.advance(0.9);
    EXPECT_TRUE(card.word()->isVisible());
    EXPECT_EQ(secondEnded, 0);
    stage.sim.advance(0.2);
    EXPECT_FALSE(card.word()->isVisible());
    EXPECT_FALSE(card.backing()->isVisible());
    EXPECT_EQ(secondEnded, 1);
    // The first callback stays at one call even though its own full second has also passed.
    EXPECT_EQ(firstEnded, 1);
}

}  // namespace
}  // namespace pantrio::test
