#include "engine/resources/TextureCache.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ptr.h"
#include "engine/resources/FileUtils.h"
#include "engine/trace/Trace.h"
#include "tests/engine/resources/ImageBytes.h"
#include "tests/engine/resources/TempFolder.h"

namespace {

using engine::Texture;
using engine::TextureEvent;
using namespace testing_support;

class TextureCacheTest : public ::testing::Test {
protected:
    TextureCacheTest() {
        assets.write("bg.png", pngHeader(1024, 768));
        assets.write("photo.jpg", jpegHeader(320, 240));
        assets.write("notes.txt", "not a picture");
        trace.setRecording(true);
    }

    TempFolder assets;
    engine::FileUtils files{assets.path(), assets.path()};
    engine::Trace trace;
    engine::Log log{trace.logSink()};
    engine::TextureCache cache{files, trace, log};
    std::vector<std::string> events;

    // Tests that do not call this have no listener from the fixture. The lambda stores this, and
    // the cache that keeps it is a member of the same fixture.
    void listen() {
        cache.addListener([this](const Texture* t, TextureEvent e) {
            events.push_back(t->name() + (e == TextureEvent::Removed ? " removed" : " reloaded"));
        });
    }
};

TEST_F(TextureCacheTest, LoadsEachPictureOnceWithItsSize) {
    Texture* bg = cache.addImage("bg.png");
    Texture* photo = cache.addImage("photo.jpg");
    ASSERT_NE(bg, nullptr);
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(bg->width(), 1024);
    EXPECT_EQ(bg->height(), 768);
    EXPECT_EQ(bg->name(), "bg.png");
    EXPECT_EQ(bg->path(), assets.path() + "bg.png");
    EXPECT_EQ(photo->width(), 320);
    EXPECT_EQ(photo->height(), 240);
    EXPECT_NE(bg->id(), photo->id());
    EXPECT_EQ(cache.addImage("bg.png"), bg);
    EXPECT_EQ(cache.find("photo.jpg"), photo);
    // find() does not load: an unknown name gives null and leaves no line in the trace, unlike
    // addImage().
    EXPECT_EQ(cache.find("other.png"), nullptr);
    EXPECT_EQ(cache.count(), 2u);
    EXPECT_TRUE(trace.lines().empty());
}

// The size is read from the head of the file; a JPEG whose frame header lies past it (behind much
// metadata) is read whole, and a picture with a damaged header stays missing however long it is.
TEST_F(TextureCacheTest, ThePictureSizeComesFromTheHeadAndFromTheWholeFileOnlyWhenNeeded) {
    std::string metadata;
    for (int i = 0; i < 4; ++i) {
        metadata += jpegSegment(0xE1, std::string(60000, '\x20'));
    }
    assets.write("camera.jpg",
                 bytes({0xFF, 0xD8}) + metadata + jpegFrame(0xC0, 640, 480) + bytes({0xFF, 0xD9}));
    assets.write("long.png", pngHeader(64, 32) + std::string(100000, '\x01'));
    assets.write("damaged.png", std::string(100000, '\x01'));
    const Texture* camera = cache.addImage("camera.jpg");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->width(), 640);
    EXPECT_EQ(camera->height(), 480);
    const Texture* longPicture = cache.addImage("long.png");
    ASSERT_NE(longPicture, nullptr);
    EXPECT_EQ(longPicture->width(), 64);
    EXPECT_EQ(cache.addImage("damaged.png"), nullptr);
}

TEST_F(TextureCacheTest, AMissingOrUnreadablePictureIsTracedAndGivesNull) {
    EXPECT_EQ(cache.addImage("s94nothere.png"), nullptr);
    EXPECT_EQ(cache.addImage("notes.txt"), nullptr);
    ASSERT_EQ(trace.lines().size(), 2u);
    EXPECT_EQ(trace.lines()[0], R"({"t":0,"ev":"missing","what":"file","name":"s94nothere.png"})");
    EXPECT_EQ(cache.count(), 0u);
}

// A header can declare any size in a few bytes; the pixels of 16000 x 16000 would take a gigabyte.
TEST_F(TextureCacheTest, APictureDeclaringMoreThanTheLargestSideIsMissingWithALogLine) {
    assets.write("wide.png", pngHeader(16000, 16000));
    assets.write("tall.jpg", jpegHeader(64, 60000));
    assets.write("largest.png", pngHeader(4096, 4096));
    for (const char* name : {"wide.png", "tall.jpg"}) {
        SCOPED_TRACE(name);
        trace.clearLines();
        EXPECT_EQ(cache.addImage(name), nullptr);
        ASSERT_EQ(trace.lines().size(), 2u);
        EXPECT_NE(trace.lines()[0].find("more than 4096 a side"), std::string::npos) << trace.lines()[0];
        EXPECT_EQ(trace.lines()[1],
                  std::string(R"({"t":0,"ev":"missing","what":"file","name":")") + name + "\"}");
    }
    EXPECT_NE(cache.addImage("largest.png"), nullptr);
    EXPECT_EQ(cache.count(), 1u);
}

TEST_F(TextureCacheTest, RemovingUnusedKeepsTexturesHeldElsewhere) {
    listen();
    engine::Ptr<Texture> held = cache.addImage("bg.png");
    cache.addImage("photo.jpg");
    // bg.png has a second holder in held, while photo.jpg is referenced by the cache alone and
    // goes.
    cache.removeUnusedTextures();
    EXPECT_EQ(events, (std::vector<std::string>{"photo.jpg removed"}));
    EXPECT_EQ(cache.find("photo.jpg"), nullptr);
    EXPECT_EQ(cache.find("bg.png"), held.get());

    // A texture dropped by the cache but still held lives on; loading again makes a new one.
    cache.removeAll();
    EXPECT_EQ(held->referenceCount(), 1u);
    Texture* again = cache.addImage("bg.png");
    EXPECT_NE(again, held.get());
    EXPECT_NE(again->id(), held->id());
}

// A scene change keeps the pictures asked for last within the budget, without reading them again,
// and drops the others; what a node holds counts for nothing.
TEST_F(TextureCacheTest, TrimmingKeepsTheMostRecentlyAskedForWithinTheBudget) {
    assets.write("held.png", pngHeader(2048, 2048));
    const std::size_t background = std::size_t{1024} * 768 * 4;
    cache.setKeptBudget(background);
    listen();
    const engine::Ptr<Texture> held = cache.addImage("held.png");
    cache.addImage("photo.jpg");
    Texture* bg = cache.addImage("bg.png");
    cache.trimUnusedTextures();
    EXPECT_EQ(events, (std::vector<std::string>{"photo.jpg removed"}));
    EXPECT_EQ(cache.unusedBytes(), background);

    std::filesystem::remove(assets.path() + "bg.png");
    EXPECT_EQ(cache.addImage("bg.png"), bg) << "kept, not read again";
    EXPECT_NE(cache.addImage("photo.jpg"), nullptr);
    // Now the photo is the last asked for: it stays, and the background no longer fits beside it.
    events.clear();
    cache.trimUnusedTextures();
    EXPECT_EQ(events, (std::vector<std::string>{"bg.png removed"}));
    EXPECT_EQ(cache.unusedBytes(), std::size_t{320} * 240 * 4);
    EXPECT_EQ(cache.find("held.png"), held.get());

    // Dropping all the unused ones ignores the budget.
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.unusedBytes(), 0u);
    EXPECT_EQ(cache.count(), 1u);
}

TEST_F(TextureCacheTest, ReloadTellsListenersUntilTheyLeave) {
    cache.addImage("bg.png");
    cache.addImage("photo.jpg");
    int handle = 0;
    // The handle is captured by reference because it gets its value only after addListener
    // returns; the lambda reads it later, when it is called.
    handle = cache.addListener([&](const Texture* t, TextureEvent e) {
        events.push_back(t->name() + (e == TextureEvent::Reloaded ? " reloaded" : " removed"));
        cache.removeListener(handle);  // leaving from inside a notification is safe
    });
    listen();
    // bg.png reaches both listeners, the first of which then leaves, so photo.jpg reaches one:
    // three entries. The departure must not make the walk pass over the second listener for
    // bg.png.
    cache.reloadAll();
    EXPECT_EQ(events, (std::vector<std::string>{"bg.png reloaded", "bg.png reloaded", "photo.jpg reloaded"}));
}

}  // namespace
