// The simulator's own behaviour, in-process through the Sim fixture: how script time maps to frames,
// how touches and the back key reach the game, the dump, screenshots, wait-net and the end of a run.
// Touch timing is watched by a small recording layer put on the stage in place of the game's scene.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/pantrio-sim/Script.h"
#include "apps/pantrio-sim/ScriptRunner.h"
#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/input/Touch.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/support/Sim.h"

namespace pantrio::test {
namespace {

// Logs every touch and back key it gets with the frame it came in: "began 10 20 @5".
class RecordingLayer : public engine::Layer {
public:
    static RecordingLayer* create() {
        return engine::autoreleased(new RecordingLayer(), [](RecordingLayer* l) { return l->init(); });
    }
    // Input is switched on only after the base layer is set up, and a failure there is passed on
    // to the caller.
    bool init() override {
        if (!Layer::init()) {
            return false;
        }
        setTouchEnabled(true);
        setBackKeyEnabled(true);
        return true;
    }
    // Takes the touch by returning true. The tests below go on to expect its moves and its end in
    // this layer.
    bool onTouchBegan(engine::Touch* touch) override {
        note("began", touch);
        return true;
    }
    void onTouchMoved(engine::Touch* touch) override { note("moved", touch); }
    void onTouchEnded(engine::Touch* touch) override { note("ended", touch); }
    void onBackKey() override { engine::log("back @" + std::to_string(engine::director().frameCount())); }

private:
    // Writes a coordinate the way a script would. std::to_string gives six decimals, so 384.5
    // arrives as "384.500000" and loses its trailing zeros. 640 becomes "640." and then "640": the
    // point stops the trimming before it reaches the number's own zero.
    static std::string number(float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') {
            s.pop_back();
        }
        return s;
    }
    // Reads the frame count at the moment of delivery, so a touch that comes a frame early or late
    // changes the logged text and fails the comparison.
    static void note(const char* what, engine::Touch* touch) {
        engine::log(std::string(what) + " " + number(touch->location().x) + " " +
                    number(touch->location().y) + " @" + std::to_string(engine::director().frameCount()));
    }
};

// A simulator whose game keeps waiting for the end of its video, so that a test scene can run.
sim::Options withoutGameScene() {
    sim::Options options = Sim::defaultOptions();
    options.autoMovieEnd = false;
    return options;
}

// Puts a recording layer on the stage (it is running after one frame).
void stageRecorder(Sim& sim) {
    engine::Scene* scene = engine::Scene::create();
    // The dump test finds the layer by tag 77.
    scene->addChild(RecordingLayer::create(), 0, 77);
    sim.engine().director().runWithScene(scene);
    // This frame is spent here so that the recorder is already running when a test starts to
    // count.
    sim.frames(1);
}

// Gives the tag of the frame that many steps from now: at frame 40, 2 ahead is "@42". It reads the
// current count, so it has to be called before the script runs.
std::string frameTag(Sim& sim, long ahead) {
    return "@" + std::to_string(static_cast<long>(sim.engine().director().frameCount()) + ahead);
}

TEST(SimulatorTest, WaitRunsRoundedSixtiethsOfSimulatedTime) {
    Sim sim;
    ASSERT_TRUE(sim.booted());
    struct Case {
        const char* line;
        long frames;
    };
    // round(S * 60): 0.005 s is under half a frame, 0.01 s over it.
    const std::vector<Case> cases = {{"wait 1", 60},    {"wait 0", 0},    {"wait 0.5", 30},
                                     {"wait 0.005", 0}, {"wait 0.01", 1}, {"wait 2.5", 150}};
    for (const Case& c : cases) {
        // Read anew for each case, because the count keeps growing over the boot and the earlier
        // cases. Only the difference is compared.
        const auto before = sim.engine().director().frameCount();
        ASSERT_TRUE(sim.run(c.line));
        EXPECT_EQ(static_cast<long>(sim.engine().director().frameCount() - before), c.frames) << c.line;
    }
}

TEST(SimulatorTest, TraceTimeStaysOnWholeFramesAfterTenHours) {
    Sim sim;
    ASSERT_TRUE(sim.booted());
    // Ten hours are 2,160,000 frames. A sixtieth of a second has no exact binary form, so a clock
    // that kept adding it up would gather an error that shows by now.
    ASSERT_TRUE(sim.run("wait 36000"));
    EXPECT_DOUBLE_EQ(sim.now(), 36000.0);
    const std::size_t mark = sim.mark();
    sim.tap(690, 350);
    const std::vector<pantrio::test::Event> events = sim.eventsSince(mark);
    ASSERT_FALSE(events.empty());
    for (const auto& event : events) {
        // Rounding to the millisecond is off by at most half of one, which is 0.0005 * 60 = 0.03
        // frames. The first frame after the wait is written as 36000.017, which gives 2160001.02
        // frames.
        const double frames = event.t() * pantrio::sim::Simulator::kFramesPerSecond;
        // Trace times are rounded to the millisecond: a whole frame is within 0.03 frames of it.
        EXPECT_NEAR(frames, std::round(frames), 0.03) << event;
        // The tap takes two frames, and 2 / 60 s rounds to 0.033, just under this bound.
        EXPECT_LE(event.t(), 36000.034) << event;
    }
}

TEST(SimulatorTest, AdvanceUntilStopsOnTheFrameTheConditionHoldsOrAtItsLimit) {
    Sim sim;
    ASSERT_TRUE(sim.booted());
    engine::Director& director = sim.engine().director();
    const auto start = director.frameCount();
    // The limit of one second is 60 frames, so stopping after 10 shows that the condition is
    // looked at on every frame.
    EXPECT_TRUE(sim.advanceUntil([&] { return director.frameCount() == start + 10; }, 1.0));
    EXPECT_EQ(director.frameCount(), start + 10);
    EXPECT_FALSE(sim.advanceUntil([] { return false; }, 0.5));
    // The failed wait used up its whole limit: 0.5 s is 30 frames on top of the first 10.
    EXPECT_EQ(director.frameCount(), start + 10 + 30);
}

TEST(SimulatorTest, TapIsDownOneFrameThenUpEachDeliveredBeforeTheLineReturns) {
    Sim sim(withoutGameScene());
    ASSERT_TRUE(sim.booted());
    stageRecorder(sim);
    const std::size_t mark = sim.mark();
    // Both tags are worked out before the tap, since running it moves the frame count on.
    const std::string down = frameTag(sim, 1);
    const std::string up = frameTag(sim, 2);
    ASSERT_TRUE(sim.run("tap 640 384.5"));
    EXPECT_EQ(sim.logs(mark), (std::vector<std::string>{"began 640 384.5 " + down, "ended 640 384.5 " + up}));
}

TEST(SimulatorTest, DownMoveUpAndBackEachTakeOneFrame) {
    Sim sim(withoutGameScene());
    ASSERT_TRUE(sim.booted());
    stageRecorder(sim);
    const std::size_t mark = sim.mark();
    const std::vector<std::string> expected = {
        "began 1 2 " + frameTag(sim, 1), "moved 3 4 " + frameTag(sim, 2), "moved 5 6 " + frameTag(sim, 3),
        "ended 7 8 " + frameTag(sim, 4), "back " + frameTag(sim, 5)};
    // Run as one script, so the five lines take five frames in a row, with none in between.
    ASSERT_TRUE(sim.run("down 1 2\nmove 3 4\nmove 5 6\nup 7 8\nback"));
    EXPECT_EQ(sim.logs(mark), expected);
}

TEST(SimulatorTest, DragMovesEveryFrameAlongTheLineAndEndsExactlyOnItsEnd) {
    Sim sim(withoutGameScene());
    ASSERT_TRUE(sim.booted());
    stageRecorder(sim);
    const std::size_t mark = sim.mark();
    std::vector<std::string> expected = {"began 100 200 " + frameTag(sim, 1)};
    // 0.1 s is 6 frames, each a sixth of the way further; the end comes on the frame after.
    for (int i = 1; i <= 6; ++i) {
        // The way is 60 across and 120 down in six steps, so each move adds 10 to x and takes 20
        // from y. The third is "moved 130 140", on the fourth frame, because the touch went down
        // on the first.
        expected.push_back("moved " + std::to_string(100 + 10 * i) + " " + std::to_string(200 - 20 * i) +
                           " " + frameTag(sim, 1 + i));
    }
    // The touch is lifted where the last move left it, on frame 1 + 6 + 1 = 8.
    expected.push_back("ended 160 80 " + frameTag(sim, 8));
    ASSERT_TRUE(sim.run("drag 100 200 160 80 0.1"));
    EXPECT_EQ(sim.logs(mark), expected);
}

TEST(SimulatorTest, DragDefaultsToNearlyTwentyFramesAndAZeroLengthDragStillMovesOnce) {
    Sim sim(withoutGameScene());
    ASSERT_TRUE(sim.booted());
    stageRecorder(sim);
    std::size_t mark = sim.mark();
    ASSERT_TRUE(sim.run("drag 0 0 30 0"));
    std::vector<std::string> logs = sim.logs(mark);
    ASSERT_EQ(logs.size(), 1u + 18u + 1u);  // 0.3 s = 18 moves
    // Entry 0 is the touch going down, so entry 18 is the last move. The first 11 characters leave
    // out the frame tag.
    EXPECT_EQ(logs[18].substr(0, 11), "moved 30 0 ");

    mark = sim.mark();
    ASSERT_TRUE(sim.run("drag 5 5 9 9 0"));
    logs = sim.logs(mark);
    // No time means no frames to spread the way over, yet one move to the end point still comes
    // between down and up.
    ASSERT_EQ(logs.size(), 3u);
    EXPECT_EQ(logs[1].substr(0, 10), "moved 9 9 ");
}

TEST(SimulatorTest, DumpNamesTheLayerAndWalksTheRunningScene) {
    Sim sim(withoutGameScene());
    ASSERT_TRUE(sim.booted());
    stageRecorder(sim);
    const Dump dump = sim.dump();
    EXPECT_EQ(dump.layer(), "RecordingLayer");
    ASSERT_TRUE(dump.hasScene());
    EXPECT_EQ(dump.scene().type(), "Scene");
    const auto layer = dump.scene().byTag(77);
    ASSERT_TRUE(layer) << dump.event();
    EXPECT_EQ(layer->type(), "RecordingLayer");
    // The dump is also written to the trace, and both must carry the same time.
    EXPECT_EQ(dump.event().number("t"), sim.lastEvent("dump")->t());
}

TEST(SimulatorTest, WithoutTheMovieEndNoSceneRunsUntilTheScriptReportsIt) {
    Sim sim(withoutGameScene());
    ASSERT_TRUE(sim.booted());
    // Two seconds are 120 frames, ample for a scene to start if anything but the report could
    // start it.
    sim.advance(2);
    EXPECT_TRUE(sim.events("scene").empty()) << sim.traceText();
    const Dump dump = sim.dump();
    EXPECT_FALSE(dump.hasScene());
    EXPECT_TRUE(dump.event()["layer"].IsNull()) << dump.event();

    sim.host("movie-end");
    // Leaves a few frames for the report to reach the game, as host events are not expected to act
    // between frames.
    sim.advance(0.1);
    EXPECT_EQ(sim.events("scene").size(), 1u) << sim.traceText();
    EXPECT_TRUE(sim.dump().hasScene());
}

TEST(SimulatorTest, TheGamesVideoRequestIsAnsweredOnTheNextFrame) {
    Sim sim;
    ASSERT_TRUE(sim.booted());
    // The request is already made during the boot, before any frame has run. The answer must wait
    // for the first frame, so no scene may be there yet.
    const auto asked =
        sim.events("host", [](const Event& e) { return e.str("method") == "sendMSG_PlayVedio"; });
    ASSERT_EQ(asked.size(), 1u) << sim.traceText();
    EXPECT_TRUE(asked[0].boolean("found"));
    EXPECT_TRUE(sim.events("scene").empty()) << "the first scene ran before any frame";
    sim.frames(1);
    const auto scenes = sim.events("scene");
    ASSERT_EQ(scenes.size(), 1u) << sim.traceText();
    // The first scene is started with "run", as there is none to replace.
    EXPECT_EQ(scenes[0].str("op"), "run");
}

TEST(SimulatorTest, ScreenshotsGoThroughTheHookAndAFailingOneStopsTheRun) {
    Sim sim;
    ASSERT_TRUE(sim.booted());
    // With no hook set, a screenshot leaves a note and the run still succeeds.
    ASSERT_TRUE(sim.run("screenshot shots/a.png"));
    EXPECT_NE(sim.notes().find("no renderer"), std::string::npos) << sim.notes();

    // The hook finds the file's folder made; the second picture fails and the run stops there.
    const std::string base = sim.simulator().writableDir() + "/shots/deep";
    std::vector<std::string> taken;
    // The error text is set on both calls, so the return value alone decides: true for the first
    // picture, false for the second.
    sim.simulator().setScreenshotHook([&](engine::Engine&, const std::string& file, std::string& error) {
        EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(file).parent_path())) << file;
        taken.push_back(file);
        error = "disk full";
        return taken.size() < 2;
    });
    // The second name has a space in it, to show that the file name runs to the end of the line.
    // The dump is there to be skipped.
    const sim::ParsedScript script =
        sim::parseScript("screenshot " + base + "/one.png\nscreenshot " + base + "/two words.png\ndump");
    ASSERT_FALSE(script.error);
    // Calls the runner directly because the exit code itself is checked: 1 for a run that a failed
    // screenshot stopped.
    EXPECT_EQ(sim::runScript(sim.simulator(), script.commands), 1);
    EXPECT_EQ(taken, (std::vector<std::string>{base + "/one.png", base + "/two words.png"}));
    EXPECT_NE(sim.notes().find("line 2: screenshot '" + base + "/two words.png' failed: disk full"),
              std::string::npos)
        << sim.notes();
    EXPECT_TRUE(sim.events("dump").empty()) << "the run went on after the failed screenshot";
}

TEST(SimulatorTest, WhenTheGameEndsTheDirectorTheRestOfTheScriptIsSkipped) {
    Sim sim;
    ASSERT_TRUE(sim.booted());
    sim.engine().director().end();
    ASSERT_TRUE(sim.run("wait 1\ndump\ntap 1 1"));
    EXPECT_TRUE(sim.simulator().ended());
    EXPECT_TRUE(sim.events("dump").empty());
    EXPECT_NE(sim.notes().find("closed before line 2"), std::string::npos) << sim.notes();
}

TEST(SimulatorTest, WaitNetRunsFramesUntilTheLastAnswerIsDelivered) {
    Sim sim;
    ASSERT_TRUE(sim.booted());
    sim.frames(2);  // the icon feed's goods-list request of the boot is answered (off line: failed)
    // Taken after the boot's request is settled, so that the wait below starts with nothing in
    // flight.
    auto before = sim.engine().director().frameCount();
    EXPECT_TRUE(sim.simulator().waitNet(5));
    EXPECT_EQ(sim.engine().director().frameCount(), before) << "nothing was in flight, no frame should run";

    // Without network every request fails at once, and its answer still waits for a frame.
    int answers = 0;
    sim.engine()
        .http()
        .get("http://127.0.0.1:9/nothing", "probe", [&](const engine::HttpResponse&) { ++answers; })
        .detach();
    // The request has been made but its answer is not delivered yet, so at least one frame has to
    // pass from here.
    before = sim.engine().director().frameCount();
    EXPECT_TRUE(sim.simulator().waitNet(5));
    EXPECT_EQ(answers, 1);
    EXPECT_GE(sim.engine().director().frameCount(), before + 1);
    EXPECT_EQ(sim.engine().http().inFlight(), 0u);
}

TEST(SimulatorTest, ATemporaryWritableFolderIsRemovedAndAGivenOneIsKept) {
    // Kept outside the block so that the path can still be checked once the simulator is gone.
    std::string temporary;
    {
        Sim sim;
        ASSERT_TRUE(sim.booted());
        temporary = sim.simulator().writableDir();
        EXPECT_TRUE(std::filesystem::is_directory(temporary)) << temporary;
    }
    EXPECT_FALSE(std::filesystem::exists(temporary)) << temporary;

    // Sits beside the temporary folder. The process id in the name keeps test runs at the same
    // time apart, and the removal below clears what an earlier run with the same id may have left.
    const std::filesystem::path given =
        std::filesystem::path(temporary).parent_path() / ("pantrio-sim-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(given);
    {
        sim::Options options = Sim::defaultOptions();
        // Neither this folder nor its parent exists yet, so the simulator has to make both.
        options.writableDir = (given / "nested").string();
        Sim sim(options);
        ASSERT_TRUE(sim.booted());
        EXPECT_EQ(sim.simulator().writableDir(), options.writableDir);
    }
    // Checked after the simulator is destroyed, which must leave a folder it was given. The test
    // then removes it itself.
    EXPECT_TRUE(std::filesystem::is_directory(given / "nested"));
    std::filesystem::remove_all(given);
}

}  // namespace
}  // namespace pantrio::test
