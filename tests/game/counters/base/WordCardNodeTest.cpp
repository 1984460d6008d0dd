// The word card put on a node: its look, the word on it, its sound, its times, and its parent going.
#include <gtest/gtest.h>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/counters/base/WordCardNode.h"
#include "tests/game/GameTrace.h"
#include "tests/game/counters/base/BaseStage.h"

namespace pantrio::test {
namespace {

using Strings = std::vector<std::string>;

// The tests put a word card on a holder node and move the simulated clock to either side of the
// moments when the card should change. The constructor loads the frames before a test calls
// WordCardNode::show, which picks its pictures by frame name. A card's end is read from the
// holder's or layer's child list, since the card pointer may no longer be valid by then.
struct Stage : BaseStage {
    Stage() {
        engine::frames().addFramesFromFile("s94Word.plist");
        holder = item({500, 400});
    }
    engine::Sprite* holder;
};

TEST(WordCardNode, ATurnedCardShowsAtOnceWithTheWordFromItsCentreAndGoesAfterItsStay) {
    Stage stage;
    // With the flag true, {0, -10} is added to the card's centre. The last two values are the fade
    // and the stay, so this card ends at 0 + 2 = 2 s, between the checks at 1.95 and 2.05.
    constexpr WordCardNode::Look kNet{"s90001.png", {0, -10}, true, -25, 2, 0, 2};
    const std::size_t mark = stage.sim.mark();
    engine::Sprite* card = WordCardNode::show(stage.holder, {50, 100}, "s94crab.png", "pubcrab.mp3", kNet);
    EXPECT_EQ(effects(stage.sim, mark), Strings{"pubcrab.mp3"});
    EXPECT_EQ(card->parent(), stage.holder);
    EXPECT_EQ(card->frameName(), "s90001.png");
    EXPECT_EQ(card->position(), engine::Point(50, 100));
    EXPECT_FLOAT_EQ(card->rotation(), -25);
    EXPECT_EQ(card->zOrder(), 2);
    EXPECT_EQ(card->opacity(), 255);
    ASSERT_EQ(card->children().size(), 1u);
    const auto* word = static_cast<const engine::Sprite*>(card->children()[0].get());
    EXPECT_EQ(word->frameName(), "s94crab.png");
    const engine::Size size = card->contentSize();
    EXPECT_EQ(word->position(), engine::Point(size.width / 2, size.height / 2 - 10));
    stage.sim.advance(1.95);
    EXPECT_EQ(stage.holder->children().size(), 1u);
    stage.sim.advance(0.1);
    EXPECT_TRUE(stage.holder->children().empty());
}

TEST(WordCardNode, AFadingCardBringsItsWordWithItStaysAndGoes) {
    Stage stage;
    // With the flag false, {178, 52} is the word's position itself, not an offset from the centre.
    // The card ends at 0.2 + 0.8 = 1 s, between the checks at 0.95 and 1.05.
    constexpr WordCardNode::Look kDessert{"s90001.png", {178, 52}, false, 0, 99, 0.2f, 0.8f};
    engine::Sprite* card = WordCardNode::show(stage.holder, {92, 160}, "s94fish.png", "", kDessert);
    const auto* word = static_cast<const engine::Sprite*>(card->children()[0].get());
    EXPECT_EQ(word->position(), engine::Point(178, 52));
    EXPECT_EQ(card->opacity(), 0);
    // The word's displayed opacity is read because it takes in the card's fade, which the word's
    // own opacity need not show.
    EXPECT_EQ(word->displayedOpacity(), 0) << "the word does not stand on an unseen card";
    stage.sim.advance(0.1);
    // Halfway through the 0.2 s fade the value should be near 127, so the wide bounds allow for
    // frame rounding.
    EXPECT_GT(word->displayedOpacity(), 60);
    EXPECT_LT(word->displayedOpacity(), 200);
    stage.sim.advance(0.15);
    EXPECT_EQ(card->opacity(), 255);
    stage.sim.advance(0.7);
    EXPECT_EQ(stage.holder->children().size(), 1u);
    stage.sim.advance(0.1);
    EXPECT_TRUE(stage.holder->children().empty()) << "0.2 s in, 0.8 s stay";
}

TEST(WordCardNode, ACardWhoseParentGoesFirstGoesWithIt) {
    Stage stage;
    constexpr WordCardNode::Look kLook{"s90001.png", {}, true, 0, 1, 0.2f, 1};
    WordCardNode::show(stage.holder, {0, 0}, "s94clam.png", "pubclam.mp3", kLook);
    stage.sim.advance(0.3);
    stage.holder->removeFromParent(true);
    // The card is 0.3 s old when its holder goes and would have ended at 1.2 s. Running on to 1.8
    // s passes that moment, so an end still pending for the removed card would come due here.
    stage.sim.advance(1.5);
    EXPECT_TRUE(stage.layer->children().empty());
}

}  // namespace
}  // namespace pantrio::test
