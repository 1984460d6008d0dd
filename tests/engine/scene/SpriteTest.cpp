/*
 * Checks what a sprite shows and reports for each way of making it: from a file, from a named
 * frame or from a texture with a rectangle. Pictures are written to disk first, the texture cache
 * loads them, and frames cut from a texture are put in the frame cache, where sprites find them by
 * name. Failed lookups are followed through the trace events they leave. A last test covers how a
 * batch node holds on to its texture.
 */
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/Texture.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "tests/engine/scene/EngineFixture.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::SpriteFrame;

// The 64 x 32 atlas exists on disk before any test body runs, but it is loaded only when something
// asks the texture cache for it.
class SpriteTest : public enginetest::EngineTest {
protected:
    SpriteTest() { writePicture("atlas.png", 64, 32); }

    // A 20 x 10 frame trimmed out of a 24 x 16 picture, stored turned in the atlas.
    SpriteFrame* addTurnedFrame(const std::string& name) {
        engine::Texture* atlas = engine().textures().addImage("atlas.png");
        // The rectangle keeps the upright size, 20 x 10, although the picture is stored turned;
        // the flag alone tells of the turn. The last two arguments are the trim offset and the
        // untrimmed size.
        SpriteFrame* frame = SpriteFrame::create(atlas, Rect(4, 2, 20, 10), true, {1, -1}, Size(24, 16));
        engine().frames().addFrame(frame, name);
        return frame;
    }
};

TEST_F(SpriteTest, AFileSpriteShowsTheWholePictureAboutItsCentre) {
    writePicture("mainBj.png", 1024, 768);
    Sprite* s = Sprite::create("mainBj.png");
    ASSERT_NE(s->texture(), nullptr);
    EXPECT_EQ(s->contentSize(), (Size{1024, 768}));
    EXPECT_EQ(s->textureRect(), (Rect{0, 0, 1024, 768}));
    EXPECT_EQ(s->anchorPoint(), (engine::Point{0.5f, 0.5f}));
    EXPECT_EQ(s->fileName(), "mainBj.png");
    // A sprite has a file name or a frame name, and the other one stays empty.
    EXPECT_EQ(s->frameName(), "");
    EXPECT_TRUE(events("missing").empty());
}

TEST_F(SpriteTest, AMissingFileOrFrameGivesAnEmptySpriteAndOneMissingEvent) {
    Sprite* file = Sprite::create("nothere.png");
    // A failed lookup gives a sprite without texture and with size 0 x 0, not null, and it keeps
    // the name it was asked for.
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->texture(), nullptr);
    EXPECT_EQ(file->contentSize(), (Size{0, 0}));
    EXPECT_EQ(file->fileName(), "nothere.png");

    Sprite* frame = Sprite::createWithFrameName("s92LionWait_.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->texture(), nullptr);
    EXPECT_EQ(frame->displayFrame(), nullptr);
    EXPECT_EQ(frame->frameName(), "s92LionWait_.png");

    const auto missing = events("missing");
    // One event for each failed create, in call order. The getters called in between add none.
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_NE(missing[0].find(R"("what":"file","name":"nothere.png")"), std::string::npos) << missing[0];
    EXPECT_NE(missing[1].find(R"("what":"frame","name":"s92LionWait_.png")"), std::string::npos)
        << missing[1];
}

TEST_F(SpriteTest, AFrameSpriteTakesTheFramesUntrimmedSizeAndFollowsDisplayFrameChanges) {
    SpriteFrame* turned = addTurnedFrame("turned.png");
    Sprite* s = Sprite::createWithFrameName("turned.png");
    EXPECT_EQ(s->displayFrame(), turned);
    // The content size is the untrimmed 24 x 16, while the texture rectangle stays at the trimmed
    // 20 x 10. Layout therefore does not depend on how much was trimmed.
    EXPECT_EQ(s->contentSize(), (Size{24, 16}));
    EXPECT_EQ(s->textureRect(), (Rect{4, 2, 20, 10}));
    EXPECT_TRUE(s->isTextureRectRotated());
    EXPECT_EQ(s->frameOffset(), (engine::Point{1, -1}));
    EXPECT_EQ(s->frameName(), "turned.png");
    EXPECT_EQ(s->fileName(), "");

    engine::Texture* atlas = engine().textures().find("atlas.png");
    SpriteFrame* plain = SpriteFrame::create(atlas, Rect(30, 0, 8, 8));
    // This frame does not go through the frame cache, so it gets its name by hand; the sprite
    // reports that name below.
    plain->setName("plain.png");
    s->setDisplayFrame(plain);
    EXPECT_TRUE(s->isFrameDisplayed(plain));
    EXPECT_FALSE(s->isFrameDisplayed(turned));
    // Made without an untrimmed size, the frame falls back to its rectangle's 8 x 8, and the
    // turned flag of the earlier frame must not linger.
    EXPECT_EQ(s->contentSize(), (Size{8, 8}));
    EXPECT_FALSE(s->isTextureRectRotated());
    EXPECT_EQ(s->frameName(), "plain.png");

    // A frame equal in texture and rectangle counts as displayed even if it is another object.
    EXPECT_TRUE(s->isFrameDisplayed(SpriteFrame::create(atlas, Rect(30, 0, 8, 8))));
    s->setDisplayFrame(nullptr);
    // Setting a null frame changes nothing: the sprite still shows the one it had.
    EXPECT_TRUE(s->isFrameDisplayed(plain));
}

TEST_F(SpriteTest, TextureRectSetsTheContentSize) {
    engine::Texture* atlas = engine().textures().addImage("atlas.png");
    Sprite* s = Sprite::createWithTexture(atlas, Rect(0, 0, 16, 8));
    EXPECT_EQ(s->contentSize(), (Size{16, 8}));
    // The sprite was given a texture and no name, so the file name comes from the texture.
    EXPECT_EQ(s->fileName(), "atlas.png");
    s->setTextureRect(Rect(8, 8, 30, 20));
    // The content size follows the new rectangle, from 16 x 8 to 30 x 20.
    EXPECT_EQ(s->contentSize(), (Size{30, 20}));
    EXPECT_EQ(s->textureRect(), (Rect{8, 8, 30, 20}));
}

TEST_F(SpriteTest, ABatchNodeLoadsAndKeepsItsPicture) {
    auto* batch = engine::SpriteBatchNode::create("atlas.png");
    ASSERT_NE(batch->texture(), nullptr);
    // The capacity when create is given none.
    EXPECT_EQ(batch->capacity(), 29u);
    EXPECT_EQ(batch->texture()->width(), 64);
    // Without this Ptr the batch node would go when the frame below empties the autorelease pool,
    // and its texture would then count as unused.
    engine::Ptr<engine::SpriteBatchNode> keep = batch;
    frames(1);
    engine().textures().removeUnusedTextures();
    EXPECT_NE(engine().textures().find("atlas.png"), nullptr);  // the batch node still uses it

    auto* missing = engine::SpriteBatchNode::create("none.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->texture(), nullptr);
}

}  // namespace
