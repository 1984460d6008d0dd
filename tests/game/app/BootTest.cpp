// The game's start as the host drives it: the video request, the kept first scene, the lifecycle
// and a lost rendering context.
#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Notifications.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/resources/TextureCache.h"
#include "game/app/GameApplication.h"
#include "tests/game/GameTrace.h"

namespace pantrio::test {
namespace {

using Strings = std::vector<std::string>;

// The simulator then leaves the end of the video to the test: no scene runs until the test itself
// sends "movie-end".
sim::Options withoutAutoMovieEnd() {
    sim::Options options = Sim::defaultOptions();
    options.autoMovieEnd = false;
    return options;
}

TEST(Boot, AsksForTheVideoAndShowsNothingUntilItEnds) {
    sim::Options options = withoutAutoMovieEnd();
    // The surface is 4:3 and the design size 5:3, so the two size checks below can't pass by one
    // value standing in for the other.
    options.surfaceWidth = 2048;
    options.surfaceHeight = 1536;
    Sim sim(options);
    ASSERT_TRUE(sim.booted());
    // The menu is built (user centre asked, page view begun) before the video is asked for.
    EXPECT_EQ(hostCalls(sim, 0),
              (Strings{"sendMSG_getTheLevelsOfApp()", "sendMSG_UmengAnalytics(TQMainLayer,1)",
                       "isNetWorkOk()", "sendMSG_PlayVedio()"}));
    const engine::Director& director = sim.engine().director();
    EXPECT_EQ(director.designSize(), engine::Size(1280, 768));
    EXPECT_EQ(director.frameSize(), engine::Size(2048, 1536));
    EXPECT_DOUBLE_EQ(director.frameInterval(), 1.0 / 60);
    EXPECT_FALSE(director.isStatsDisplay());
    EXPECT_FLOAT_EQ(sim.engine().audio().effectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(sim.engine().audio().backgroundMusicVolume(), 1.0f);

    // Five seconds pass with no word from the host: the start waits for the message and has no
    // time limit of its own within that span.
    sim.advance(5);
    EXPECT_TRUE(sim.events("scene").empty());
    EXPECT_FALSE(sim.dump().hasScene());
    EXPECT_TRUE(sim.events("music").empty()) << "the kept menu must not be on stage yet";

    // Taken before the message, so that the scene changes read below are just those the movie's
    // end causes. One frame is enough for the scene to run, and the trace says "run", not
    // "replace", because no scene stood before it.
    std::size_t mark = sim.mark();
    sim.host("movie-end");
    sim.frames(1);
    EXPECT_EQ(sceneChanges(sim, mark), Strings{"run TQMainLayer"});
    EXPECT_EQ(sim.dump().layer(), "TQMainLayer");
    const auto music = sim.lastEvent("music");
    ASSERT_TRUE(music);
    EXPECT_EQ(music->str("op"), "play");
    EXPECT_EQ(music->str("file"), "homebackmusic.mp3");
    EXPECT_TRUE(music->boolean("loop"));

    mark = sim.mark();
    sim.host("movie-end");
    sim.advance(1);
    EXPECT_TRUE(sceneChanges(sim, mark).empty()) << "a second movie end must be ignored";
    EXPECT_EQ(sim.dump().layer(), "TQMainLayer");
}

TEST(Boot, BackgroundStopsTimeAndSoundsForegroundBringsBackOnlyTheMusic) {
    Sim sim;
    sim.advance(0.5);
    // The effects sound before the game goes to the background, so the last check can tell a sound
    // brought back from a new one.
    sim.tap(1220, 700);  // the parents' button: two effects
    ASSERT_EQ(effects(sim, 0), (Strings{"pubclick.mp3", "pubclickBig.wav"}));

    std::size_t mark = sim.mark();
    sim.background();
    // Both kinds of event go into one list to check their order too. An "effects-stop" event
    // carries no "op", so its entry ends in the space that joins the two parts.
    Strings sounds;
    for (const Event& e : sim.eventsSince(mark)) {
        if (e.ev() == "music" || e.ev() == "effects-stop") {
            sounds.push_back(e.ev() + " " + e.str("op"));
        }
    }
    EXPECT_EQ(sounds, (Strings{"music pause", "effects-stop "}));
    EXPECT_FALSE(sim.engine().director().isAnimating());
    EXPECT_TRUE(sim.engine().director().isPaused());

    // Nothing of the game moves while in the background: a quiz request waits.
    sim.host("to-star-game");
    // The message arrives while the director is paused. It must neither change the scene now nor
    // get lost, as the check after the return shows.
    sim.advance(3);
    EXPECT_TRUE(sceneChanges(sim, mark).empty());

    // The mark moves on to the return, so the effects of the earlier tap stay out of the last
    // check and the scene change counted there is the delayed one.
    mark = sim.mark();
    sim.foreground();
    EXPECT_FALSE(sim.engine().director().isPaused());
    EXPECT_TRUE(sim.engine().director().isAnimating());
    const auto music = sim.lastEvent("music");
    ASSERT_TRUE(music);
    EXPECT_EQ(music->str("op"), "resume");
    sim.advance(1.05);
    EXPECT_EQ(sceneChanges(sim, mark), Strings{"replace Fruits_TestLayer"}) << "the request is served after";
    // Only the quiz's click effect; nothing of what played before the background comes back.
    EXPECT_EQ(effects(sim, mark), Strings{"pubclick.mp3"});
}

TEST(Boot, LostContextKeepsSceneAndApplication) {
    // Before the simulator: its shutdown still tells the listener below of the textures it drops.
    int posted = 0;
    // Only Reloaded events add to this count. The listener also hears of textures being dropped,
    // which would make the check below pass without a single picture coming back.
    int reloaded = 0;
    Sim sim;
    sim.advance(0.5);
    GameApplication* app = GameApplication::sharedApplication();
    ASSERT_NE(app, nullptr);
    // The address of the counter serves as the observer's key; the removal at the end must pass
    // the same address to find it.
    sim.engine().notifications().addObserver(&posted, "event_come_to_foreground",
                                             [&](engine::Ref*) { ++posted; });
    sim.engine().textures().addListener([&](const engine::Texture*, engine::TextureEvent event) {
        reloaded += event == engine::TextureEvent::Reloaded ? 1 : 0;
    });

    const std::size_t mark = sim.mark();
    sim.contextLost();
    sim.advance(0.5);
    // The same pointer as before the loss: the application object was kept, not made anew.
    // Together with the empty host calls and scene changes below, this shows that the start did
    // not run twice.
    EXPECT_EQ(GameApplication::sharedApplication(), app);
    EXPECT_EQ(posted, 1);
    EXPECT_GT(reloaded, 0) << "the menu's pictures must come back";
    EXPECT_TRUE(hostCalls(sim, mark).empty()) << "no second launch";
    EXPECT_TRUE(sceneChanges(sim, mark).empty());
    EXPECT_EQ(sim.dump().layer(), "TQMainLayer");
    sim.engine().notifications().removeAllObservers(&posted);
}

}  // namespace
}  // namespace pantrio::test
