/*
 * Checks how an atlas list and its picture become named sprite frames, and how long the frame
 * cache keeps them. Each test writes its files to a temporary folder; the frame cache reads lists
 * through `files`, takes pictures from `textures` and reports trouble through `log` into a
 * recorded trace. An empty trace therefore stands for a load without complaint. Frames hold their
 * texture, so the tests about lifetime drain the autorelease pool before they ask the texture
 * cache to drop unused pictures.
 */
#include "engine/resources/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ptr.h"
#include "engine/core/Ref.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/TextureCache.h"
#include "engine/trace/Trace.h"
#include "tests/engine/resources/ImageBytes.h"
#include "tests/engine/resources/TempFolder.h"

namespace {

using engine::Point;
using engine::Rect;
using engine::Size;
using engine::SpriteFrame;
using namespace testing_support;

// An atlas as the packing tool writes it: keys the engine does not use (aliases, colour rects,
// format) sit between the ones it does; one frame is stored turned, one trimmed off centre.
constexpr const char* kAtlas = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
    <dict>
        <key>frames</key>
        <dict>
            <key>s94crab1.png</key>
            <dict>
                <key>frame</key>
                <string>{{2,4},{120,96}}</string>
                <key>offset</key>
                <string>{-3.5,2}</string>
                <key>rotated</key>
                <false/>
                <key>sourceColorRect</key>
                <string>{{1,0},{120,96}}</string>
                <key>sourceSize</key>
                <string>{128,100}</string>
            </dict>
            <key>s94crab2.png</key>
            <dict>
                <key>aliases</key>
                <array/>
                <key>frame</key>
                <string>{ {124, 4}, {60, 80} }</string>
                <key>offset</key>
                <string>{0,0}</string>
                <key>rotated</key>
                <true/>
                <key>sourceSize</key>
                <string>{60,80}</string>
            </dict>
        </dict>
        <key>metadata</key>
        <dict>
            <key>format</key>
            <integer>2</integer>
            <key>realTextureFileName</key>
            <string>s94.png</string>
            <key>size</key>
            <string>{256,128}</string>
            <key>textureFileName</key>
            <string>s94.png</string>
        </dict>
    </dict>
</plist>
)";

// The order of the members matters: each is built from ones above it, and they are destroyed in
// reverse, so the frame cache goes before the texture cache it uses, and the pool goes last.
class SpriteFrameCacheTest : public ::testing::Test {
protected:
    SpriteFrameCacheTest() {
        assets.write("atlas/s94.plist", kAtlas);
        // A header alone is enough here, since the tests need only the size it declares, 256 x
        // 128, and never look at pixels.
        assets.write("atlas/s94.png", pngHeader(256, 128));
        // Without recording, the tests that expect an empty trace could pass without proving
        // anything.
        trace.setRecording(true);
    }

    engine::AutoreleasePool pool;
    TempFolder assets;
    engine::FileUtils files{assets.path(), assets.path()};
    engine::Trace trace;
    engine::Log log{trace.logSink()};
    engine::TextureCache textures{files, trace, log};
    engine::SpriteFrameCache frames{files, textures, log};
};

TEST_F(SpriteFrameCacheTest, LoadsFramesWithTheirRectanglesOffsetsTurnsAndSizes) {
    ASSERT_TRUE(frames.addFramesFromFile("atlas/s94.plist"));
    EXPECT_EQ(frames.count(), 2u);

    SpriteFrame* crab = frames.frameByName("s94crab1.png");
    ASSERT_NE(crab, nullptr);
    EXPECT_EQ(crab->rect(), Rect(2, 4, 120, 96));
    EXPECT_EQ(crab->offset(), Point(-3.5f, 2));
    EXPECT_FALSE(crab->rotated());
    EXPECT_EQ(crab->originalSize(), Size(128, 100));
    EXPECT_EQ(crab->name(), "s94crab1.png");
    // The picture is found beside the list, not at the top of the pack.
    ASSERT_NE(crab->texture(), nullptr);
    EXPECT_EQ(crab->texture()->name(), "atlas/s94.png");
    EXPECT_EQ(crab->texture()->width(), 256);

    SpriteFrame* turned = frames.frameByName("s94crab2.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->rotated());
    // The turned frame's rectangle is expected as the list writes it, 60 wide and 80 high, with
    // the sides not swapped; the turn is told by `rotated` alone. This entry also has spaces
    // inside its braces, which must not matter.
    EXPECT_EQ(turned->rect(), Rect(124, 4, 60, 80));
    // Both frames draw from one texture object, not from a copy each.
    EXPECT_EQ(turned->texture(), crab->texture());
    EXPECT_EQ(frames.frameByName("s94crab3.png"), nullptr);
    EXPECT_TRUE(trace.lines().empty());
}

TEST_F(SpriteFrameCacheTest, RemovingAListRemovesOnlyItsFramesAndFreesThePicture) {
    ASSERT_TRUE(frames.addFramesFromFile("atlas/s94.plist"));
    // Gives up the references the pool still holds from loading, so that the counts below depend
    // on the real holders.
    pool.drain();
    // This frame is made without a list but on the atlas's picture, so it can outlive the list's
    // frames and keep that picture in use.
    engine::Ptr<SpriteFrame> own = SpriteFrame::create(textures.find("atlas/s94.png"), Rect(0, 0, 8, 8));
    frames.addFrame(own.get(), "handmade.png");
    // The frame was created without a name; adding it to the cache is what gave it this one.
    EXPECT_EQ(frames.frameByName("handmade.png")->name(), "handmade.png");

    frames.removeFramesFromFile("atlas/s94.plist");
    EXPECT_EQ(frames.frameByName("s94crab1.png"), nullptr);
    EXPECT_EQ(frames.frameByName("handmade.png"), own.get());
    EXPECT_EQ(frames.count(), 1u);

    // The hand-made frame still holds the picture; once it goes, the picture is unused.
    textures.removeUnusedTextures();
    EXPECT_EQ(textures.count(), 1u);
    // The frame has two holders, the cache and `own`. Both have to let go, and the pool has to be
    // drained, before the picture counts as unused.
    frames.removeFrameByName("handmade.png");
    own.reset();
    pool.drain();
    textures.removeUnusedTextures();
    EXPECT_EQ(textures.count(), 0u);

    // And the list can be loaded again afterwards.
    EXPECT_TRUE(frames.addFramesFromFile("atlas/s94.plist"));
    EXPECT_EQ(frames.count(), 2u);
}

// A list its last holder released is kept aside: its frames are not found, its picture stays, and
// the next acquire takes them back without reading the list again (here: it is gone from disk).
// Past the budget the least recently released go; dropping the kept lists frees their pictures.
TEST_F(SpriteFrameCacheTest, AReleasedListIsKeptForItsNextHolderWithinTheBudget) {
    std::string other = kAtlas;
    // Only the frame names change, to others of the same 12 characters. The copy still names
    // s94.png, so both lists draw from one picture.
    other.replace(other.find("s94crab1.png"), 12, "s95fish1.png");
    other.replace(other.find("s94crab2.png"), 12, "s95fish2.png");
    assets.write("atlas/s95.plist", other);
    // A kept picture is counted at 4 bytes a pixel of its declared size: 256 * 128 * 4 = 131072
    // bytes.
    const std::size_t onePicture = 256 * 128 * 4;
    ASSERT_TRUE(frames.acquireFramesFromFile("atlas/s94.plist"));
    pool.drain();
    // A plain pointer, which holds nothing: the kept list is what keeps the frame alive until it
    // is compared below.
    SpriteFrame* crab = frames.frameByName("s94crab1.png");
    frames.releaseFramesFromFile("atlas/s94.plist");
    textures.removeUnusedTextures();
    EXPECT_EQ(frames.frameByName("s94crab1.png"), nullptr);
    // Dropping unused textures spares this one, because the frames set aside still hold it.
    EXPECT_NE(textures.find("atlas/s94.png"), nullptr);
    EXPECT_EQ(frames.keptBytes(), onePicture);

    std::filesystem::remove(assets.path() + "atlas/s94.plist");
    ASSERT_TRUE(frames.acquireFramesFromFile("atlas/s94.plist"));
    // The very same object comes back, so a pointer taken before the release is still the frame
    // found under that name.
    EXPECT_EQ(frames.frameByName("s94crab1.png"), crab);
    // A list in use again no longer counts towards the budget.
    EXPECT_EQ(frames.keptBytes(), 0u);
    assets.write("atlas/s94.plist", kAtlas);

    // Room for one picture: the list released first goes when the second is released.
    frames.setKeptBudget(onePicture);
    ASSERT_TRUE(frames.acquireFramesFromFile("atlas/s95.plist"));
    pool.drain();
    frames.releaseFramesFromFile("atlas/s94.plist");
    frames.releaseFramesFromFile("atlas/s95.plist");
    // The bytes are counted for each list, even though the two share a picture: both kept would
    // make 262144 against a budget of 131072, so s94, released first, has to go.
    EXPECT_EQ(frames.keptLists(), std::vector<std::string>{"atlas/s95.plist"});
    EXPECT_LE(frames.keptBytes(), onePicture);

    frames.dropKept();
    textures.removeUnusedTextures();
    EXPECT_EQ(frames.keptBytes(), 0u);
    // The kept s95 list was the last holder of the shared picture, so once it is dropped the
    // picture can go as well.
    EXPECT_EQ(textures.find("atlas/s94.png"), nullptr);
    // Nothing is kept any more, so this acquire reads the list from disk again.
    ASSERT_TRUE(frames.acquireFramesFromFile("atlas/s95.plist"));
    EXPECT_NE(frames.frameByName("s95fish1.png"), nullptr);
    EXPECT_TRUE(trace.lines().empty());
}

TEST_F(SpriteFrameCacheTest, LoadingTheSameListTwiceKeepsTheFrames) {
    ASSERT_TRUE(frames.addFramesFromFile("atlas/s94.plist"));
    SpriteFrame* first = frames.frameByName("s94crab1.png");
    ASSERT_TRUE(frames.addFramesFromFile("atlas/s94.plist"));
    // The second load succeeds but puts no new object under the name, so whoever holds the first
    // frame still has the one the cache finds.
    EXPECT_EQ(frames.frameByName("s94crab1.png"), first);
}

TEST_F(SpriteFrameCacheTest, BrokenAtlasesAreLoggedAndLoadNothing) {
    // The frames dictionary is present, though empty, so the load gets past that check and fails
    // on the picture instead.
    assets.write("nopicture.plist",
                 "<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>textureFileName</key>"
                 "<string>gone.png</string></dict></dict></plist>");
    // This list names no picture either, yet the reason expected is the lack of frames.
    assets.write("noframes.plist", "<plist><dict><key>metadata</key><dict/></dict></plist>");
    assets.write("damaged.plist", "<plist><dict><key>frames</key>");
    const struct {
        const char* plist;
        const char* logged;
    } cases[] = {
        {"missing.plist", "missing.plist: file not found"},
        {"damaged.plist", "damaged.plist: not valid XML"},
        {"noframes.plist", "noframes.plist has no frames dictionary"},
        {"nopicture.plist", "picture gone.png of nopicture.plist not found"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that the last line read below cannot be left over from the
        // case before.
        trace.clearLines();
        EXPECT_FALSE(frames.addFramesFromFile(c.plist)) << c.plist;
        ASSERT_FALSE(trace.lines().empty()) << c.plist;
        // Only the last line is compared, so a load may log others before the one that gives the
        // reason.
        EXPECT_NE(trace.lines().back().find(c.logged), std::string::npos) << trace.lines().back();
    }
    EXPECT_EQ(frames.count(), 0u);
}

TEST_F(SpriteFrameCacheTest, AFrameWithoutARectangleIsSkippedAndDefaultsFillTheRest) {
    // The first frame has three numbers where a rectangle needs four. The second has a rectangle
    // and nothing else, so its offset, turn and original size must come from defaults.
    assets.write("partial.plist",
                 "<plist><dict><key>frames</key><dict>"
                 "<key>bad.png</key><dict><key>frame</key><string>{{1,2},{3}}</string></dict>"
                 "<key>bare.png</key><dict><key>frame</key><string>{{1,2},{30,40}}</string></dict>"
                 "</dict></dict></plist>");
    assets.write("partial.png", pngHeader(64, 64));  // named after the list when the list does not say
    // One bad frame does not fail the list: the load still answers true and keeps the good one.
    ASSERT_TRUE(frames.addFramesFromFile("partial.plist"));
    EXPECT_EQ(frames.frameByName("bad.png"), nullptr);
    SpriteFrame* bare = frames.frameByName("bare.png");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->offset(), Point());
    EXPECT_FALSE(bare->rotated());
    // Without a sourceSize the original size is that of the rectangle, 30 x 40, as for a frame
    // that was not trimmed.
    EXPECT_EQ(bare->originalSize(), Size(30, 40));
    ASSERT_EQ(trace.lines().size(), 1u);
    EXPECT_NE(trace.lines()[0].find("frame bad.png has no rectangle"), std::string::npos);
    // Released, such a list is not kept: loaded again, it complains again.
    frames.acquireFramesFromFile("partial.plist");
    frames.releaseFramesFromFile("partial.plist");
    EXPECT_EQ(frames.keptBytes(), 0u);
    ASSERT_TRUE(frames.acquireFramesFromFile("partial.plist"));
    // One line comes from the first load and one from this last acquire. The acquire in between
    // found the list already loaded and logged nothing.
    EXPECT_EQ(trace.lines().size(), 2u);
}

// A frame's rectangle reads its numbers as strtof does, whether short whole numbers or anything
// else; braces and commas only group them, and a text of more or fewer than four is no rectangle.
TEST_F(SpriteFrameCacheTest, ARectangleReadsItsNumbersAsTheyAreWritten) {
    // 16777217 is 2^24 + 1, which a float cannot hold, so it reads as 16777216. 0x10 is read as
    // hexadecimal, 16, but 0012 is plain 12, not octal. The rows marked false have five numbers,
    // three, a letter after a number and a lone minus sign.
    const struct {
        const char* text;
        bool read;
        std::array<float, 4> numbers;
    } cases[] = {
        {"{{2,4},{120,96}}", true, {2, 4, 120, 96}},
        {"{{ 1 , 2 }{3,4}}", true, {1, 2, 3, 4}},
        {"{{-0,1.5},{1e1,0x10}}", true, {-0.0f, 1.5f, 10, 16}},
        {"{{+7,-12},{0012,9999999}}", true, {7, -12, 12, 9999999}},
        {"{{12345678,16777217},{3,4}}", true, {12345678, 16777216, 3, 4}},
        {"{{1,2},{3,4},{5}}", false, {}},
        {"{{1,2},{3}}", false, {}},
        {"{{1,2},{3,4x}}", false, {}},
        {"{{1,2},{3,-}}", false, {}},
    };
    std::string list = "<plist><dict><key>frames</key><dict>";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Each case becomes a frame named after its index, f0, f1 and so on, which is how the loop
        // below finds it again.
        list += "<key>f" + std::to_string(i) + "</key><dict><key>frame</key><string>" + cases[i].text +
                "</string></dict>";
    }
    assets.write("numbers.plist", list + "</dict></dict></plist>");
    // The list has no metadata, so its picture is looked for under the list's own name.
    assets.write("numbers.png", pngHeader(64, 64));
    ASSERT_TRUE(frames.addFramesFromFile("numbers.plist"));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].text);
        SpriteFrame* frame = frames.frameByName("f" + std::to_string(i));
        // A text that is no rectangle must leave no frame at all, rather than one with zeros in
        // it.
        ASSERT_EQ(frame != nullptr, cases[i].read);
        if (frame == nullptr) {
            continue;
        }
        const Rect r = frame->rect();
        const std::array<float, 4> read{r.origin.x, r.origin.y, r.size.width, r.size.height};
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(read[k], cases[i].numbers[k]) << k;
            // -0 and 0 compare equal, so the line above would not notice a lost minus sign; the
            // sign bit shows it.
            EXPECT_EQ(std::signbit(read[k]), std::signbit(cases[i].numbers[k])) << k;
        }
    }
}

}  // namespace
