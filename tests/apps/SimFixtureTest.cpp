// The fixture's readers of the trace and the dump: game tests trust them, so a wrong finder would
// make a wrong game look right.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/NodeView.h"
#include "tests/support/TraceEvent.h"

namespace pantrio::test {
namespace {

// A scene with a layer holding two sprites tagged 5, the first of which holds a third one.
constexpr const char* kDump =
    R"({"t":2.5,"ev":"dump","layer":"ShopLayer","scene":{"type":"Scene","tag":-1,"children":[)"
    R"({"type":"ShopLayer","tag":1,"z":0,"children":[)"
    R"({"type":"Sprite","tag":5,"z":-1,"pos":[10,20],"box":[0,5,20,30],"scale":[2,0.5],"visible":true,)"
    R"("opacity":128,"frame":"a.png","file":null,"user":null,"children":[)"
    R"({"type":"Sprite","tag":9,"frame":"c.png","visible":false,"user":"kind 3","children":[]}]},)"
    R"({"type":"Sprite","tag":5,"z":2,"frame":"b.png","file":"b.png","visible":true,"children":[]}]}]}})";

TEST(SimFixtureTest, FindersSearchDepthFirstInDrawingOrderAndNodesOutliveTheirDump) {
    // Declared outside the block so that it is read after the dump is gone. A node has to keep the
    // parsed data alive by itself; one that merely pointed into the dump would dangle below.
    std::optional<NodeView> kept;
    {
        const Dump dump{Event(kDump)};
        EXPECT_EQ(dump.layer(), "ShopLayer");
        ASSERT_TRUE(dump.hasScene());
        const NodeView scene = dump.scene();

        // Two siblings carry tag 5. The one listed first wins, which is a.png with z -1.
        const auto first = scene.byTag(5);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->frame(), "a.png");
        EXPECT_EQ(first->z(), -1);
        EXPECT_EQ(first->pos(), engine::Point(10, 20));
        EXPECT_EQ(first->box(), engine::Rect(0, 5, 20, 30));
        EXPECT_FLOAT_EQ(first->scaleX(), 2);
        EXPECT_FLOAT_EQ(first->scaleY(), 0.5f);
        EXPECT_EQ(first->opacity(), 128);
        // A JSON null reads as no value, not as an empty text.
        EXPECT_EQ(first->file(), std::nullopt);

        EXPECT_EQ(scene.allByTag(5).size(), 2u);
        // The nested sprite counts too: a.png, c.png and b.png.
        EXPECT_EQ(scene.allByType("Sprite").size(), 3u);
        EXPECT_EQ(scene.byFrame("b.png")->file(), "b.png");
        EXPECT_FALSE(scene.byFrame("nothing.png"));
        EXPECT_FALSE(scene.byTag(42));
        // Depth first: the sprite inside the first one comes before the first one's next sibling.
        const auto frames = scene.findAll([](const NodeView& n) { return n.frame().has_value(); });
        // The order is a.png, c.png, b.png. A search level by level would put b.png second.
        ASSERT_EQ(frames.size(), 3u);
        EXPECT_EQ(*frames[1].frame(), "c.png");
        kept = scene.byTag(9);
    }
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->visible());
    EXPECT_EQ(kept->user(), "kind 3");
    // This node has neither z nor position in the dump, and they read as 0 and (0, 0). "hidden"
    // comes from its visible flag.
    EXPECT_EQ(kept->describe(), "Sprite tag 9 z 0 frame c.png at (0, 0) hidden");
}

TEST(SimFixtureTest, EventsReadMissingOrMistypedFieldsAsEmpty) {
    // bytes holds a number written as a text, to show that readers do not convert between types.
    const Event e(R"({"t":0.017,"ev":"http","op":"response","ok":true,"status":200,"bytes":"12"})");
    EXPECT_TRUE(e.valid());
    EXPECT_DOUBLE_EQ(e.t(), 0.017);
    EXPECT_EQ(e.ev(), "http");
    EXPECT_TRUE(e.boolean("ok"));
    EXPECT_EQ(e.integer("status"), 200);
    EXPECT_EQ(e.integer("bytes"), 0) << "a text is not a number";
    EXPECT_EQ(e.str("status"), "") << "a number is not a text";
    EXPECT_FALSE(e.has("url"));
    EXPECT_TRUE(e["url"].IsNull());

    // Cut-off JSON gives an event that is not valid but can still be asked for its fields.
    const Event broken("{\"t\":1,");
    EXPECT_FALSE(broken.valid());
    EXPECT_EQ(broken.ev(), "");
    const Dump noScene{Event(R"({"t":0,"ev":"dump","layer":null,"scene":null})")};
    EXPECT_FALSE(noScene.hasScene());
    // Asking for a scene that is not there is allowed: it gives a node that does not exist and has
    // no children.
    EXPECT_FALSE(noScene.scene().exists());
    EXPECT_TRUE(noScene.scene().children().empty());
    EXPECT_EQ(noScene.layer(), "");
}

}  // namespace
}  // namespace pantrio::test
