/*
 * Draws small scenes through the engine and compares single pixels of the result with expected
 * colours. Most cases sit in a table of scene builders and probes, which one parameterised test
 * runs at several output sizes with a fresh fixture for each case. Probes are points of the 100 x
 * 100 design area with y going up, so the same numbers hold for every output shape. The remaining
 * tests use the same fixture for what needs its own sequence of steps: full-screen pictures, fades
 * over many frames, texture loading, and saving the frame as a PNG.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/ClipsChildren.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "tests/render/RenderFixture.h"

namespace {

using engine::Color4B;
using engine::LayerColor;
using engine::Node;
using engine::Point;
using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::SpriteFrame;
using namespace render_test;
namespace fs = std::filesystem;

// A scroll view's essence: a node that shows its subtree only inside its own rectangle.
class ClipNode : public Node, public engine::ClipsChildren {
public:
    // The constructor is private so that every node goes through init() and is handed out by
    // autoreleased().
    static ClipNode* create(Rect rect) {
        auto* node = new ClipNode(rect);
        node->init();
        return engine::autoreleased(node);
    }
    // The rectangle is in the node's own coordinates: with {0, 0, 40, 30} and the node at (30,
    // 30), the visible part is 30 to 70 across and 30 to 60 up.
    Rect clipRect() const override { return rect_; }

private:
    explicit ClipNode(Rect rect) : rect_(rect) {}
    Rect rect_;
};

// One pixel to check. The comparison goes through near(), so the colour may be slightly off after
// blending or scaling.
struct Probe {
    Point design;
    engine::Color3B expected;
};

// The builder adds its nodes to the fixture it is given and keeps nothing, so one case can run
// again for each output size.
struct SceneCase {
    const char* name;
    std::function<void(RenderFixture&)> build;
    std::vector<Probe> probes;
};

// Returns the sprite so that a scene can create, place and add it in one expression.
Sprite* placed(Sprite* sprite, Point position, float scale = 1) {
    sprite->setPosition(position);
    sprite->setScale(scale);
    return sprite;
}

// The rectangle takes the upright width and height even for a turned frame: {0, 0, 8, 4} with
// rotated set names a region 4 wide and 8 high in the file. Leaving out the original size means
// the frame was not trimmed, and the rectangle's size is used.
SpriteFrame* frameOf(RenderFixture& f, const char* file, Rect rect, bool rotated = false, Point offset = {},
                     Size original = {}) {
    engine::Texture* texture = f.engine().textures().addImage(file);
    return SpriteFrame::create(texture, rect, rotated, offset,
                               original == Size() ? (rotated ? rect.size : rect.size) : original);
}

// Each scene is drawn into outputs of other shapes than the 100 x 100 design area: the probes are
// design points, so they also check that the design area fills the output exactly.
const std::vector<SceneCase>& sceneCases() {
    // Built once, on the first call. The builders capture nothing and create their nodes only when
    // run, so no node is shared between fixtures.
    static const std::vector<SceneCase> cases = {
        {"a picture keeps its place and size",
         [](RenderFixture& f) {
             // The probes bracket the edges: red at 42 and 58 but black at 37 and 63 puts half the
             // drawn width between 8 and 13 units.
             f.scene().addChild(placed(Sprite::create("red.png"), {50, 50}));
         },
         {{{42, 47}, kRed}, {{58, 53}, kRed}, {{37, 50}, kBlack}, {{63, 50}, kBlack}, {{50, 57}, kBlack}}},
        {"a turned sprite covers its turned rectangle",
         [](RenderFixture& f) {
             Sprite* s = placed(Sprite::create("red.png"), {50, 50});
             // The long side now stands upright: 8 units above the centre is still red, while 8
             // units to the right is already black.
             s->setRotation(90);
             f.scene().addChild(s);
         },
         {{{50, 58}, kRed}, {{50, 42}, kRed}, {{58, 50}, kBlack}, {{42, 50}, kBlack}}},
        {"rotation turns clockwise",
         [](RenderFixture& f) {
             Sprite* s = placed(Sprite::create("halves.png"), {50, 50}, 5);
             s->setRotation(90);  // the red left half ends up on top
             f.scene().addChild(s);
         },
         {{{50, 62}, kRed}, {{50, 38}, kGreen}}},
        {"a half turn puts the picture upside down",
         [](RenderFixture& f) {
             Sprite* s = placed(Sprite::create("halves.png"), {50, 50}, 5);
             // A half turn also swaps left and right, so the red left half is expected on the
             // right, at 67.
             s->setRotation(180);
             f.scene().addChild(s);
         },
         {{{67, 50}, kRed}, {{33, 50}, kGreen}}},
        {"a colour layer fills its rectangle and the whole output when design-sized",
         [](RenderFixture& f) {
             f.scene().addChild(LayerColor::create({0, 0, 255, 255}));
             LayerColor* corner = LayerColor::create({255, 0, 0, 255}, 10, 10);
             // Layers are placed by their lower left corner, so this one covers 90 to 100 across
             // and 0 to 10 up. The probes at 88 and 12 lie just outside it and must stay blue.
             corner->setPosition(90, 0);
             f.scene().addChild(corner);
         },
         {{{0.5f, 0.5f}, kBlue},
          {{99.5f, 99.5f}, kBlue},
          {{0.5f, 99.5f}, kBlue},
          {{95, 5}, kRed},
          {{99.5f, 0.5f}, kRed},
          {{88, 5}, kBlue},
          {{95, 12}, kBlue}}},
        {"an atlas frame draws its own rectangle of the picture",
         [](RenderFixture& f) {
             // Frame rectangles count y downwards from the top of the picture, unlike the scene:
             // {8, 0} is the green top right quarter and {0, 8} the blue bottom left one. At scale
             // 4 each covers 32 units, here 9 to 41 and 59 to 91, so (50, 50) falls in the gap.
             f.scene().addChild(
                 placed(Sprite::createWithFrame(frameOf(f, "quadrants.png", {8, 0, 8, 8})), {25, 50}, 4));
             f.scene().addChild(
                 placed(Sprite::createWithFrame(frameOf(f, "quadrants.png", {0, 8, 8, 8})), {75, 50}, 4));
         },
         {{{12, 38}, kGreen}, {{38, 62}, kGreen}, {{62, 38}, kBlue}, {{88, 62}, kBlue}, {{50, 50}, kBlack}}},
        {"a frame stored turned in the atlas shows upright",
         [](RenderFixture& f) {
             // An 8 x 4 picture kept as a 4 x 8 region turned clockwise.
             f.scene().addChild(placed(
                 Sprite::createWithFrame(frameOf(f, "halves-turned.png", {0, 0, 8, 4}, true, {}, {8, 4})),
                 {50, 50}, 5));
         },
         {{{33, 50}, kRed}, {{67, 50}, kGreen}, {{50, 62}, kBlack}}},
        {"a frame stored turned and flipped x shows mirrored",
         [](RenderFixture& f) {
             Sprite* s = placed(
                 Sprite::createWithFrame(frameOf(f, "halves-turned.png", {0, 0, 8, 4}, true, {}, {8, 4})),
                 {50, 50}, 5);
             // The flip has to act on the upright picture, not on the turned region in the atlas.
             // Applied to the region as stored, it would swap the wrong pair of sides and leave
             // red on the left.
             s->setFlipX(true);
             f.scene().addChild(s);
         },
         {{{33, 50}, kGreen}, {{67, 50}, kRed}}},
        {"a quarter turn of a picture flipped in y",
         [](RenderFixture& f) {
             Sprite* s = placed(Sprite::create("quadrants.png"), {50, 50}, 4);
             // The flip comes before the turn. Flipped, the quarters read blue, yellow on top and
             // red, green below; a clockwise quarter turn then brings the lower left to the upper
             // left, giving red, blue on top and green, yellow below. Turning first would give
             // another arrangement.
             s->setFlipY(true);
             s->setRotation(90);
             f.scene().addChild(s);
         },
         {{{30, 70}, kRed}, {{70, 70}, kBlue}, {{30, 30}, kGreen}, {{70, 30}, kYellow}}},
        {"a quarter turn of a picture flipped in x",
         [](RenderFixture& f) {
             Sprite* s = placed(Sprite::create("quadrants.png"), {50, 50}, 4);
             // Flipped in x, the quarters read green, red on top and yellow, blue below. The
             // clockwise turn makes that yellow, green on top and blue, red below, which differs
             // from the y flip in every corner.
             s->setFlipX(true);
             s->setRotation(90);
             f.scene().addChild(s);
         },
         {{{30, 70}, kYellow}, {{70, 70}, kGreen}, {{30, 30}, kBlue}, {{70, 30}, kRed}}},
        {"a turned atlas frame turned again by a quarter",
         [](RenderFixture& f) {
             Sprite* s = placed(
                 Sprite::createWithFrame(frameOf(f, "halves-turned.png", {0, 0, 8, 4}, true, {}, {8, 4})),
                 {50, 50}, 5);
             s->setRotation(-90);  // the red left half ends up at the bottom
             f.scene().addChild(s);
         },
         {{{50, 38}, kRed}, {{50, 62}, kGreen}}},
        {"flipping x mirrors the picture",
         [](RenderFixture& f) {
             Sprite* s = placed(Sprite::create("halves.png"), {50, 50}, 5);
             s->setFlipX(true);
             f.scene().addChild(s);
         },
         {{{33, 50}, kGreen}, {{67, 50}, kRed}}},
        {"flipping y mirrors the picture upside down",
         [](RenderFixture& f) {
             Sprite* s = placed(Sprite::create("quadrants.png"), {50, 50}, 4);
             s->setFlipY(true);
             f.scene().addChild(s);
         },
         {{{30, 70}, kBlue}, {{70, 70}, kYellow}, {{30, 30}, kRed}, {{70, 30}, kGreen}}},
        {"a trimmed frame sits at its offset within the untrimmed size",
         [](RenderFixture& f) {
             // The red 8 x 8 block is the top-right quarter of a 16 x 16 picture.
             SpriteFrame* frame = frameOf(f, "quadrants.png", {0, 0, 8, 8}, false, {4, 4}, {16, 16});
             // The offset runs from the centre of the untrimmed picture to the centre of the
             // block, with y going up. At scale 4 the picture spans 18 to 82 and the block's
             // centre moves by 16 to (66, 66), so it covers 50 to 82 both ways. The black probes
             // are the centres of the other three quarters.
             Sprite* s = placed(Sprite::createWithFrame(frame), {50, 50}, 4);
             f.scene().addChild(s);
         },
         {{{66, 66}, kRed}, {{34, 34}, kBlack}, {{34, 66}, kBlack}, {{66, 34}, kBlack}}},
        {"a half-transparent sprite blends with what is behind",
         [](RenderFixture& f) {
             f.scene().addChild(LayerColor::create({255, 255, 255, 255}));
             Sprite* s = placed(Sprite::create("red.png"), {50, 50});
             // 128 of 255 lets 127 of the white behind through, so green and blue come out at 127
             // while red stays at 255.
             s->setOpacity(128);
             f.scene().addChild(s);
         },
         {{{50, 50}, {255, 127, 127}}, {{10, 10}, kWhite}}},
        {"opacity cascades from a parent",
         [](RenderFixture& f) {
             f.scene().addChild(LayerColor::create({0, 0, 255, 255}));
             Node* parent = Node::create();
             // The opacity is set only on the parent, which draws nothing itself, so the mixed
             // colour can only come from the value reaching the child.
             parent->setOpacity(128);
             parent->setCascadeOpacity(true);
             parent->addChild(placed(Sprite::create("red.png"), {50, 50}));
             f.scene().addChild(parent);
         },
         {{{50, 50}, {128, 0, 127}}}},
        {"colour tints the picture",
         [](RenderFixture& f) {
             Sprite* s = placed(Sprite::create("white.png"), {50, 50}, 2);
             // Tinting multiplies each channel, so a white picture shows the tint itself.
             s->setColor({0, 128, 255});
             f.scene().addChild(s);
         },
         {{{50, 50}, {0, 128, 255}}}},
        {"children below zero draw behind their parent, the others in front",
         [](RenderFixture& f) {
             Sprite* parent = placed(Sprite::create("white.png"), {50, 50}, 4);  // 40 x 40
             LayerColor* behind = LayerColor::create({0, 0, 255, 255}, 20, 10);  // parent units
             // Children are placed from the parent's lower left corner, here (30, 30), in units of
             // 4. The blue layer therefore spans 10 to 90 across and 30 to 70 up: it sticks out at
             // (20, 40) but is hidden under the parent at (50, 40). The red one spans 46 to 54.
             behind->setPosition(-5, 0);
             parent->addChild(behind, -1);
             LayerColor* front = LayerColor::create({255, 0, 0, 255}, 2, 2);
             front->setPosition(4, 4);
             parent->addChild(front, 1);
             f.scene().addChild(parent);
         },
         {{{50, 40}, kWhite}, {{20, 40}, kBlue}, {{50, 50}, kRed}}},
        {"an invisible node hides its subtree",
         [](RenderFixture& f) {
             Node* parent = Node::create();
             parent->setVisible(false);
             parent->addChild(placed(Sprite::create("red.png"), {50, 50}));
             f.scene().addChild(parent);
         },
         {{{50, 50}, kBlack}}},
        {"a scroll view shows its container only inside its view",
         [](RenderFixture& f) {
             engine::ScrollView* view = engine::ScrollView::create({40, 30});
             view->setPosition(30, 30);
             view->container()->addChild(LayerColor::create({255, 255, 255, 255}, 200, 200));
             view->setContainerSize({200, 200});
             // With this offset the container spans -20 to 180 across and -30 to 170 up. It
             // reaches past the view on all sides, so the black probes around the view can only
             // come from clipping.
             view->setContentOffset({-50, -60});
             f.scene().addChild(view);
         },
         {{{32, 32}, kWhite},
          {{68, 58}, kWhite},
          {{28, 45}, kBlack},
          {{72, 45}, kBlack},
          {{50, 62}, kBlack},
          {{50, 28}, kBlack}}},
        {"a clipping node draws nothing outside its rectangle",
         [](RenderFixture& f) {
             ClipNode* view = ClipNode::create({0, 0, 40, 30});
             view->setPosition(30, 30);
             LayerColor* content = LayerColor::create({255, 255, 255, 255}, 200, 200);
             content->setPosition(-50, -60);  // scrolled: far larger than the view
             view->addChild(content);
             f.scene().addChild(view);
             // A nested clip reaching out of the first shows only where both allow.
             ClipNode* inner = ClipNode::create({0, 0, 40, 40});
             // In design units the inner rectangle spans 50 to 90 across and 40 to 80 up. Cut by
             // the outer one it leaves 50 to 70 and 40 to 60, which is why (66, 58) is red but
             // (80, 80), inside the inner one alone, stays black.
             inner->setPosition(20, 10);
             LayerColor* red = LayerColor::create({255, 0, 0, 255}, 100, 100);
             inner->addChild(red);
             view->addChild(inner);
         },
         {{{32, 32}, kWhite},
          {{32, 58}, kWhite},
          {{68, 32}, kWhite},
          {{28, 45}, kBlack},
          {{72, 45}, kBlack},
          {{50, 62}, kBlack},
          {{50, 28}, kBlack},
          {{55, 45}, kRed},
          {{66, 58}, kRed},
          {{45, 45}, kWhite},
          {{80, 80}, kBlack}}},
        {"particles draw as squares of their colour around the emitter",
         [](RenderFixture& f) {
             f.scene().addChild(LayerColor::create({0, 0, 255, 255}));
             engine::ParticleSystem* dots = engine::ParticleSystem::create("dots.plist");
             // Green at (46, 54) but blue at (50, 57) shows a filled square whose half side lies
             // between 4 and 7 units.
             dots->setPosition(50, 50);
             f.scene().addChild(dots);
         },
         {{{50, 50}, kGreen}, {{46, 54}, kGreen}, {{50, 57}, kBlue}, {{43, 50}, kBlue}}},
        {"additive particles add their colour to what is behind",
         [](RenderFixture& f) {
             f.scene().addChild(LayerColor::create({255, 0, 0, 255}));
             engine::ParticleSystem* glow = engine::ParticleSystem::create("glow.plist");
             // Green added to red gives yellow. Ordinary blending of an opaque green would hide
             // the red instead.
             glow->setPosition(50, 50);
             f.scene().addChild(glow);
         },
         {{{50, 50}, kYellow}, {{50, 57}, kRed}}},
        {"scale and position of a parent carry to its children",
         [](RenderFixture& f) {
             Node* parent = Node::create();
             parent->setPosition(20, 20);
             // The parent's scale applies to the child's position as well as its size: 20 + 2 * 10
             // = 40 for the centre, and 10 units grow to 20, so white spans 30 to 50.
             parent->setScale(2);
             parent->addChild(placed(Sprite::create("white.png"), {10, 10}));  // 20 x 20 around (40, 40)
             f.scene().addChild(parent);
         },
         {{{32, 32}, kWhite}, {{48, 48}, kWhite}, {{52, 40}, kBlack}, {{40, 28}, kBlack}}},
    };
    return cases;
}

class SceneDrawing : public ::testing::TestWithParam<Size> {};

TEST_P(SceneDrawing, PixelFacts) {
    for (const SceneCase& c : sceneCases()) {
        SCOPED_TRACE(c.name);
        // Each case gets its own engine and folder, so no node or texture carries over from the
        // scene before.
        RenderFixture f(GetParam());
        c.build(f);
        f.frame();
        // The probes read the second frame, so a scene must also come out right when its textures
        // are already loaded.
        f.frame();
        for (const Probe& p : c.probes) {
            EXPECT_TRUE(near(f.at(p.design), p.expected))
                << "at (" << p.design.x << ", " << p.design.y << ")";
        }
    }
}

// The shapes range from wide to tall and stretch the design area unevenly: at 200 x 100 a design
// unit is 2 pixels wide and 1 high.
INSTANTIATE_TEST_SUITE_P(Outputs, SceneDrawing,
                         ::testing::Values(Size(200, 100), Size(100, 250), Size(1280, 768), Size(1024, 768)),
                         [](const auto& output) {
                             // The test framework accepts only letters, digits and underscores
                             // here, so the sizes are cut to whole numbers, as in 200x100. Two
                             // outputs must not end up with the same name.
                             return std::to_string(static_cast<int>(output.param.width)) + "x" +
                                    std::to_string(static_cast<int>(output.param.height));
                         });

// A picture as large as the design screen, drawn over the whole output as a menu's background is:
// SDL's software geometry read past such a texture's pixels at these scales.
TEST(FullScreenPicture, FillsTheOutputAtCommonScreenSizes) {
    constexpr struct {
        int w, h;
    } kSizes[] = {{1024, 768}, {1000, 600}, {800, 600},   {960, 540},   {1136, 640},
                  {1440, 900}, {1600, 900}, {1920, 1200}, {2048, 1536}, {2560, 1600}};
    for (const auto& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        RenderFixture f({static_cast<float>(size.w), static_cast<float>(size.h)});
        // The file has to exist before the sprite is created from it. A different colour in each
        // quarter shows a shifted or mirrored picture, which a plain one would hide.
        writePicture(f.dir() / "backdrop.png", 1280, 768,
                     {{0, 0, 640, 384, kRed},
                      {640, 0, 640, 384, kGreen},
                      {0, 384, 640, 384, kBlue},
                      {640, 384, 640, 384, kYellow}});
        Sprite* backdrop = placed(Sprite::create("backdrop.png"), {50, 50});
        // The scale turns the picture's pixels into design units, making it exactly 100 x 100. The
        // output then sets the real factor, for example 1.5 across at 1920 and 0.625 at 800.
        backdrop->setScaleX(100.0f / 1280);
        backdrop->setScaleY(100.0f / 768);
        f.scene().addChild(backdrop);
        f.frame();
        // Four probes sit one unit from the corners, where a gap at the edge would show; the other
        // two lie on opposite sides of the centre.
        for (const Probe& p : std::initializer_list<Probe>{{{1, 99}, kRed},
                                                           {{99, 99}, kGreen},
                                                           {{1, 1}, kBlue},
                                                           {{99, 1}, kYellow},
                                                           {{40, 60}, kRed},
                                                           {{60, 40}, kYellow}}) {
            EXPECT_TRUE(near(f.at(p.design), p.expected))
                << "at (" << p.design.x << ", " << p.design.y << ")";
        }
    }
}

TEST(FadeDrawing, RisesToTheColourAtTheMiddleAndFallsOntoTheNewScene) {
    RenderFixture f;
    f.scene().addChild(LayerColor::create({255, 0, 0, 255}));
    f.frame();
    ASSERT_TRUE(near(f.at({50, 50}), kRed));

    engine::Scene* next = engine::Scene::create();
    next->addChild(LayerColor::create({0, 0, 255, 255}));
    // The fade takes one second in all: half a second up to green, then half a second down onto
    // the new scene. The frame counts below treat a frame as a sixtieth of a second.
    f.director().replaceScene(next, engine::FadeTransition{1.0f, {0, 255, 0}});
    // Quarter way: half the fade colour over the old scene.
    for (int i = 0; i < 15; ++i) {
        f.frame();
    }
    // After 15 frames the cover is at half strength. One frame more or less moves a channel by 255
    // / 30, about 8.5, hence the tolerance of 12.
    EXPECT_TRUE(near(f.at({50, 50}), {128, 128, 0}, 12));
    for (int i = 0; i < 15; ++i) {
        f.frame();
    }
    EXPECT_TRUE(near(f.at({50, 50}), kGreen, 12));
    // A probe near the corner shows that the cover fills the output, not just the middle.
    EXPECT_TRUE(near(f.at({1, 99}), kGreen, 12));
    for (int i = 0; i < 15; ++i) {
        f.frame();
    }
    EXPECT_TRUE(near(f.at({50, 50}), {0, 128, 128}, 12));  // half over the new scene
    // Fifteen frames would reach the end exactly; five more keep rounding in the time steps from
    // deciding the result.
    for (int i = 0; i < 20; ++i) {
        f.frame();
    }
    EXPECT_FALSE(f.director().isTransitioning());
    EXPECT_TRUE(near(f.at({50, 50}), kBlue));
}

TEST(TextureLifetime, TexturesLoadOnceAndAgainAfterALostContext) {
    RenderFixture f;
    f.scene().addChild(placed(Sprite::create("red.png"), {30, 50}));
    f.scene().addChild(placed(Sprite::create("red.png"), {70, 50}));
    f.scene().addChild(placed(Sprite::create("white.png"), {50, 20}));
    f.frame();
    f.frame();
    // Three sprites use two files, and the second frame adds no further load.
    EXPECT_EQ(f.renderer().textureLoads(), 2u);

    f.engine().textures().reloadAll();
    f.frame();
    // The counter runs on through a reload, so loading both files again makes it 4.
    EXPECT_EQ(f.renderer().textureLoads(), 4u);
    EXPECT_TRUE(near(f.at({30, 50}), kRed));
    EXPECT_TRUE(near(f.at({50, 20}), kWhite));
}

TEST(TextureLifetime, AMissingPictureDrawsNothingAndTheRestStillDraws) {
    RenderFixture f;
    f.scene().addChild(placed(Sprite::create("white.png"), {50, 50}, 2));
    std::filesystem::remove(f.dir() / "red.png");  // known to the cache by size, gone before drawing
    f.scene().addChild(placed(Sprite::create("red.png"), {50, 50}));
    f.frame();
    // The white sprite lies underneath, so white at the centre means that the red one drew nothing
    // and did not stop the frame.
    EXPECT_TRUE(near(f.at({50, 50}), kWhite));
}

TEST(Screenshot, SavesAnOpaquePictureOfTheFrame) {
    RenderFixture f;
    f.scene().addChild(LayerColor::create({0, 0, 255, 255}));
    Sprite* s = placed(Sprite::create("red.png"), {50, 50});
    // A half-transparent sprite gives the saved alpha a chance to differ from 255, which the last
    // channel check would catch.
    s->setOpacity(128);
    f.scene().addChild(s);
    f.frame();
    const std::string file = (f.dir() / "shot.png").string();
    ASSERT_TRUE(f.renderer().savePng(file));

    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr);
    // Fixes the byte order to red, green, blue, alpha whatever format the loader chose, so the
    // pixel can be read byte by byte.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_EQ(rgba->w, 200);
    ASSERT_EQ(rgba->h, 100);
    // The pixel at column 100 of row 50, the middle of a 200 x 100 picture. Rows are stepped by
    // pitch because they may be padded beyond 4 bytes per pixel.
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + 50 * rgba->pitch + 100 * 4;
    EXPECT_TRUE(near({p[0], p[1], p[2], p[3]}, {128, 0, 127}));
    EXPECT_EQ(p[3], 255);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);

    EXPECT_FALSE(f.renderer().savePng((f.dir() / "no" / "such" / "folder.png").string()));
}

// A disk that fills up half way through the picture, as a file size limit makes it.
class FileSizeLimit {
public:
    // The limit holds for the whole process and every file it writes, so an object of this class
    // should live only around the write under test.
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing us
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        // Only the soft limit is lowered. The hard limit stays as it was, which lets an
        // unprivileged process raise the soft one again.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit goes first and the handler second. The other way round, a write in between
        // could still hit the limit with the default action in place and end the process.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    // A copy would restore the limit and the handler a second time, possibly while another object
    // still needs its own.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST(Screenshot, AFullDiskFailsAndLeavesTheOldPictureWhole) {
    RenderFixture f;
    f.scene().addChild(placed(Sprite::create("quadrants.png"), {50, 50}, 5));
    f.frame();
    const fs::path file = f.dir() / "shot.png";
    ASSERT_TRUE(f.renderer().savePng(file.string()));
    // A first successful save gives the real size, so half of it is sure to run out in the middle
    // of the picture.
    const auto whole = fs::file_size(file);
    // Short text takes the place of the picture, so any byte written over it shows up in the
    // comparison. The temporary stream closes here, before the limit applies.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "the old picture";
    {
        FileSizeLimit full(whole / 2);
        EXPECT_FALSE(f.renderer().savePng(file.string()));
    }
    std::ifstream in(file, std::ios::binary);
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "the old picture");
    // A failed save must not leave a partial file beside the target either.
    EXPECT_FALSE(fs::exists(file.string() + ".new"));
}

}  // namespace
