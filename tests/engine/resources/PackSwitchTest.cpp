#include "engine/resources/PackSwitch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ptr.h"
#include "engine/core/Ref.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/trace/Trace.h"
#include "tests/engine/resources/ImageBytes.h"
#include "tests/engine/resources/TempFolder.h"

namespace {

using engine::Rect;
using namespace testing_support;

// An atlas list of two frames; `crab2` is where the second frame lies.
std::string atlasList(const std::string& crab2 = "{{124,4},{60,80}}") {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>s94crab1.png</key><dict><key>frame</key><string>{{2,4},{120,96}}</string>
      <key>offset</key><string>{0,0}</string><key>rotated</key><false/>
      <key>sourceSize</key><string>{120,96}</string></dict>
    <key>s94crab2.png</key><dict><key>frame</key><string>)" +
           crab2 + R"(</string>
      <key>offset</key><string>{0,0}</string><key>rotated</key><false/>
      <key>sourceSize</key><string>{60,80}</string></dict>
  </dict>
  <key>metadata</key><dict><key>textureFileName</key><string>s94.png</string></dict>
</dict></plist>
)";
}

// One pack: an atlas and a loose picture.
void writePack(const TempFolder& pack, const std::string& list = atlasList()) {
    pack.write("atlas/s94.plist", list);
    pack.write("atlas/s94.png", pngHeader(256, 128));
    pack.write("bg.png", pngHeader(64, 32));
}

// The engine's files and caches on pack `from`, with a scene's hold on a frame and a loose picture,
// and a renderer's ear on the texture cache.
class PackSwitchTest : public ::testing::Test {
protected:
    PackSwitchTest() {
        writePack(from);
        trace.setRecording(true);
        frames.acquireFramesFromFile("atlas/s94.plist");
        crab = frames.frameByName("s94crab2.png");
        background = textures.addImage("bg.png");
        pool.drain();
        listener = textures.addListener([this](const engine::Texture* t, engine::TextureEvent e) {
            if (e == engine::TextureEvent::Reloaded && t != nullptr) {
                reloaded.push_back(t->name() + " from " + t->path());
            }
        });
    }
    ~PackSwitchTest() override { textures.removeListener(listener); }

    engine::AutoreleasePool pool;
    TempFolder from, to, writable;
    engine::FileUtils files{from.path(), writable.path()};
    engine::Trace trace;
    engine::Log log{trace.logSink()};
    engine::TextureCache textures{files, trace, log};
    engine::SpriteFrameCache frames{files, textures, log};
    engine::Ptr<engine::SpriteFrame> crab;
    engine::Ptr<engine::Texture> background;
    std::vector<std::string> reloaded;
    int listener = 0;
};

TEST_F(PackSwitchTest, APackOfTheSameFramesTakesOverFilesTexturesAndTheRenderersPictures) {
    writePack(to);
    // A picture nothing holds any more need not be in the new pack, nor an atlas kept for later.
    from.write("only-here.png", pngHeader(8, 8));
    textures.addImage("only-here.png");
    std::string kept = atlasList();
    for (std::size_t at; (at = kept.find("s94crab")) != std::string::npos;) {
        kept.replace(at, 7, "s95kept");
    }
    from.write("atlas/kept.plist", kept);
    frames.acquireFramesFromFile("atlas/kept.plist");
    frames.releaseFramesFromFile("atlas/kept.plist");
    pool.drain();
    ASSERT_EQ(frames.keptLists().size(), 1u);

    EXPECT_EQ(engine::switchAssetPack(files, textures, frames, to.path()), "");
    EXPECT_EQ(files.fullPath("bg.png"), to.path() + "bg.png");
    EXPECT_EQ(files.readFile("atlas/s94.plist"), atlasList());
    // The nodes' frames and textures stay the same objects, drawing from the new files.
    EXPECT_EQ(frames.frameByName("s94crab2.png"), crab.get());
    EXPECT_EQ(crab->rect(), Rect(124, 4, 60, 80));
    EXPECT_EQ(textures.find("bg.png"), background.get());
    EXPECT_EQ(background->path(), to.path() + "bg.png");
    EXPECT_EQ(reloaded, (std::vector<std::string>{"atlas/s94.png from " + to.path() + "atlas/s94.png",
                                                  "bg.png from " + to.path() + "bg.png"}));
    EXPECT_EQ(textures.find("only-here.png"), nullptr);
    EXPECT_TRUE(frames.keptLists().empty());
    EXPECT_TRUE(trace.lines().empty());  // the game's record does not hear of it

    // And back again.
    reloaded.clear();
    EXPECT_EQ(engine::switchAssetPack(files, textures, frames, from.path()), "");
    EXPECT_EQ(background->path(), from.path() + "bg.png");
    EXPECT_EQ(reloaded.size(), 2u);
}

// A pack that would leave a sprite with a stale rectangle or a missing picture is refused, and the
// old one stays in use.
TEST_F(PackSwitchTest, APackThatDiffersIsRefusedWithTheReasonAndTheOldOneStays) {
    struct Case {
        const char* what;
        std::function<void(const TempFolder&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"no such folder", [](const TempFolder&) {}, "no asset pack folder"},
        {"a picture missing",
         [](const TempFolder& p) {
             writePack(p);
             std::filesystem::remove(p.path() + "bg.png");
         },
         "bg.png is not there"},
        {"a picture of another size",
         [](const TempFolder& p) {
             writePack(p);
             p.write("bg.png", pngHeader(64, 33));
         },
         "bg.png is 64 x 33 pixels there, not 64 x 32"},
        {"a frame elsewhere", [](const TempFolder& p) { writePack(p, atlasList("{{124,8},{60,80}}")); },
         "the frame s94crab2.png lies otherwise"},
        {"a list that cannot be read", [](const TempFolder& p) { writePack(p, "<plist><dict>"); },
         "atlas/s94.plist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder other;
        c.make(other);
        const std::string dir =
            std::string(c.what) == "no such folder" ? other.path() + "none/" : other.path();
        const std::string problem = engine::switchAssetPack(files, textures, frames, dir);
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
        EXPECT_EQ(files.fullPath("bg.png"), from.path() + "bg.png");
        EXPECT_EQ(background->path(), from.path() + "bg.png");
        EXPECT_TRUE(reloaded.empty());
    }
}

}  // namespace
