// The desktop player in-process, in a window of SDL's offscreen driver, driven by synthetic SDL
// events one display frame at a time: what it records replays in the simulator to the same trace,
// its pause and steps, its overlay, its scene picker and its letterbox.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/pantrio-sim/Options.h"
#include "apps/pantrio/Boot.h"
#include "apps/pantrio/HostAnswers.h"
#include "apps/pantrio/Options.h"
#include "apps/pantrio/Player.h"
#include "apps/pantrio/PlayerScript.h"
#include "apps/pantrio/SessionRecord.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/jni/DesktopHost.h"
#include "engine/render/Letterbox.h"
#include "engine/render/window/WindowRenderer.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/NodeDump.h"
#include "engine/trace/Trace.h"
#include "game/app/SceneTable.h"
#include "game/counters/vegetables_fruit/ShelfData.h"
#include "game/host/HostMethods.h"
#include "tests/support/Sim.h"

namespace {

namespace fs = std::filesystem;
using namespace pantrio::player;

// A file that cannot be opened gives an empty string, not an error, so callers find out through
// the text they then fail to find.
std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A PNG's pixels as RGBA32 rows (empty when it cannot be read).
struct Picture {
    int width = 0;
    int height = 0;
    int pitch = 0;
    std::string bytes;
};

Picture pictureOf(const fs::path& file) {
    Picture out;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    EXPECT_NE(loaded, nullptr) << file;
    if (loaded != nullptr) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        out = {rgba->w, rgba->h, rgba->pitch,
               std::string(static_cast<const char*>(rgba->pixels),
                           static_cast<std::size_t>(rgba->pitch * rgba->h))};
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(loaded);
    }
    return out;
}

// "" when both traces are the same, else where they part (whole traces are too long to print).
std::string difference(const std::vector<std::string>& replayed, const std::vector<std::string>& played) {
    for (std::size_t i = 0; i < std::max(replayed.size(), played.size()); ++i) {
        const std::string a = i < replayed.size() ? replayed[i] : "(nothing)";
        const std::string b = i < played.size() ? played[i] : "(nothing)";
        if (a != b) {
            return "line " + std::to_string(i + 1) + ":\n  replayed " + a.substr(0, 300) + "\n  played   " +
                   b.substr(0, 300);
        }
    }
    return {};
}

// The player with its engine and window, as main makes them (without sound), in a folder of its own.
class Session {
public:
    explicit Session(int width = 1280, int height = 768, std::string recordFile = {},
                     std::string startScene = {}, const std::function<void(PlayerSettings&)>& tweak = {}) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        dir_ = fs::temp_directory_path() / ("pantrio-session-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        options_.seed = 5;
        options_.clock = 1700000000;
        options_.writableDir = (dir_ / "writable").string();
        options_.software = true;
        engine::EngineConfig config;
        std::string error;
        EXPECT_TRUE(makeEngineConfig(options_, nullptr, config, error)) << error;
        config.recordTrace = true;
        auto host = std::make_unique<engine::DesktopHost>(pantrio::kHostMethods, false);
        host->setOnCall([this](const std::string& method, const std::vector<engine::HostArg>& args) {
            answers_.onCall(method, args);
        });
        config.host = std::move(host);
        engine_ = std::make_unique<engine::Engine>(std::move(config));
        engine::WindowOptions look;
        look.width = width;
        look.height = height;
        look.software = true;
        look.vsync = false;
        window_ = std::make_unique<engine::WindowRenderer>(&engine_->textures(), look);
        if (!window_->isOpen()) {
            ADD_FAILURE() << "the offscreen window did not open";
            return;
        }
        PlayerSettings settings;
        settings.titleCardSeconds = 0.25;
        settings.recordFile = std::move(recordFile);
        settings.startScene = std::move(startScene);
        if (tweak) {
            tweak(settings);
        }
        settings.replayHeader = replayHeader(options_, engine_->config(), window_->outputSize());
        player_ = std::make_unique<Player>(*engine_, *window_, answers_, settings, out_, notes_);
        EXPECT_TRUE(player_->start());
    }

    // The reverse of the construction order: the player refers to the engine and the window, and
    // the window to the engine's textures. SDL is shut down only once the window is gone, and the
    // folder goes last. Resetting a player that was never made does nothing.
    ~Session() {
        player_.reset();
        window_.reset();
        engine_.reset();
        SDL_Quit();
        fs::remove_all(dir_);
    }

    [[nodiscard]] bool open() const { return player_ != nullptr; }
    Player& player() { return *player_; }
    engine::Engine& engine() { return *engine_; }
    const fs::path& dir() const { return dir_; }
    std::string notes() const { return notes_.str(); }

    // Display frames of one game frame each.
    void ticks(int count) {
        // What tick() returns is ignored, so a test that expects the game to end has its own loop
        // that stops when it gives false.
        for (int i = 0; i < count; ++i) {
            player_->tick(1);
        }
    }

    void key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.windowID = window_->windowId();
            e.key.keysym.sym = key;
            e.key.keysym.mod = mod;
            SDL_PushEvent(&e);
        }
        ticks(1);
    }

    // The real mouse, in window coordinates.
    void mouse(Uint32 type, int x, int y) {
        // This only queues the event and runs no frame, unlike key(), so the caller decides which
        // mouse events fall into the same frame.
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = window_->windowId();
            e.motion.state = SDL_BUTTON_LMASK;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = window_->windowId();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }

    // Queues one window event, such as focus lost, and runs the frame that handles it.
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window_->windowId();
        e.window.event = what;
        SDL_PushEvent(&e);
        ticks(1);
    }

    // For events that need nothing but their type, such as SDL_QUIT. It runs one frame too.
    void push(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
        ticks(1);
    }

    // A reference to the engine's own list: it grows as frames run and dies with the session, so a
    // test that needs the lines later has to copy them.
    const std::vector<std::string>& trace() { return engine_->trace().lines(); }

private:
    fs::path dir_;
    Options options_;
    std::ostringstream out_;
    std::ostringstream notes_;
    // Initialised with out_, so it must stay declared after it; members are built in the order
    // they are declared.
    HostAnswers answers_{out_};
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::WindowRenderer> window_;
    std::unique_ptr<Player> player_;
};

// The simulator run with the options of a recording's first line and the recording as its script.
std::vector<std::string> replay(const std::string& recording, const fs::path& writable) {
    std::istringstream in(recording);
    std::string first;
    std::getline(in, first);
    std::istringstream words(first);
    std::vector<std::string> args;
    // Splitting at white space is enough here because a Session sets no option whose value would
    // be quoted in the header, such as an assets folder.
    for (std::string w; words >> w;) {
        args.push_back(w);
    }
    EXPECT_GE(args.size(), 2u);
    EXPECT_EQ(args[0], "#");
    EXPECT_EQ(args[1], "pantrio-sim");
    // The "#" and the program's name are dropped, and the rest are the simulator's arguments.
    const pantrio::sim::OptionsResult parsed =
        pantrio::sim::parseOptions(std::vector<std::string>(args.begin() + 2, args.end()));
    EXPECT_EQ(parsed.error, "") << first;
    pantrio::sim::Options options = parsed.options;
    // The replay gets a folder of its own, so it does not start from what the played session
    // saved.
    options.writableDir = writable.string();
    pantrio::test::Sim sim(options);
    // The whole recording is run, first line included, since to the script language that line is a
    // comment.
    EXPECT_TRUE(sim.run(recording));
    // A session that ended the game ran on until the game had ended (the running scene let go, its
    // page view closed); a recording without its closing wait stops right after the last line.
    sim.advanceUntil([&] { return sim.engine().director().hasEnded(); }, 1.0);
    // The lines are returned by value because the simulator holding them ends with this function.
    return sim.lines();
}

// Counts the nodes of a dumped tree.
std::size_t dumpedNodes(const rapidjson::Value& node) {
    // A node counts itself and then its subtrees, so a scene with two childless children gives 3.
    std::size_t count = 1;
    for (const auto& child : node["children"].GetArray()) {
        count += dumpedNodes(child);
    }
    return count;
}

TEST(PlayerRecording, ASessionWithEveryKindOfInputReplaysInTheSimulatorToTheSameTrace) {
    // These outlive the inner block on purpose: the session, with its window and SDL, has to be
    // gone before the simulator runs, and only copies of its results remain.
    std::vector<std::string> played;
    std::string recording;
    fs::path writable;
    {
        // The recording lies beside the session's folder, not in it, so it has to be removed by
        // hand below.
        const fs::path file = fs::temp_directory_path() / ("pantrio-record-" + std::to_string(::getpid()));
        Session s(1280, 768, file.string());
        ASSERT_TRUE(s.open());
        s.ticks(40);  // the title card, then the main menu
        // The back key on the menu asks for the exit dialog; "n" keeps playing.
        s.key(SDLK_ESCAPE);
        s.ticks(5);
        s.key(SDLK_n);
        // A click and a drag with a stop on the way (several moves in one frame fold into one).
        s.mouse(SDL_MOUSEBUTTONDOWN, 300, 300);
        s.ticks(2);
        // No tick between these two moves, so both arrive in one frame and only the last may be
        // recorded.
        s.mouse(SDL_MOUSEMOTION, 320, 310);
        s.mouse(SDL_MOUSEMOTION, 340, 320);
        s.ticks(3);
        s.mouse(SDL_MOUSEBUTTONUP, 340, 320);
        s.ticks(2);
        // Focus lost and back: the app in the background and back.
        s.windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        s.ticks(3);
        s.windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        s.ticks(3);
        s.push(SDL_RENDER_DEVICE_RESET);
        s.ticks(3);
        // The scene picker: the department chooser, then a tap on it.
        s.key(SDLK_F3);
        // The key 3 takes the picker's third row, which the recording must then show as "scene
        // chooser".
        s.key(SDLK_3);
        s.ticks(30);
        s.mouse(SDL_MOUSEBUTTONDOWN, 640, 384);
        s.ticks(1);
        s.mouse(SDL_MOUSEBUTTONUP, 640, 384);
        s.ticks(20);
        // The window closed, and "Leave" said with Enter.
        s.push(SDL_QUIT);
        s.key(SDLK_RETURN);
        // tick() gives false once the player is done, and the limit of 40 frames keeps a session
        // that does not end from running for ever.
        for (int i = 0; i < 40 && s.player().tick(1); ++i) {
        }
        // The recording is finished before its file is read, so that the text holds the session to
        // its end.
        s.player().finish();
        played = s.trace();
        recording = readAll(file);
        fs::remove(file);
        writable = s.dir().parent_path() / ("pantrio-replay-" + std::to_string(::getpid()));
    }
    // Newlines on both sides make each piece match a whole line, which works for the first input
    // too because the header stands above it. Script coordinates count y from the bottom: the
    // press at window y 300 is recorded as 768 - 300 = 468, and the drag's end at 320 as 448.
    for (const char* line : {"\nhost movie-end\n", "\nback\n", "\nhost cancel-close\n", "\ndown 300 468\n",
                             "\nmove 340 448\n", "\nup 340 448\n", "\napp background\n", "\napp foreground\n",
                             "\napp context-lost\n", "\nscene chooser\n", "\nhost close-app\n"}) {
        EXPECT_NE(recording.find(line), std::string::npos) << "no" << line << "in\n" << recording;
    }
    EXPECT_EQ(recording.find("move 320"), std::string::npos) << "moves of one frame were not folded\n"
                                                             << recording;
    // Two empty traces would compare equal, so the played one must hold something for the last
    // check to mean anything.
    ASSERT_FALSE(played.empty());
    const std::vector<std::string> replayed = replay(recording, writable);
    fs::remove_all(writable);
    EXPECT_EQ(difference(replayed, played), "") << recording;
}

TEST(PlayerRecording, AScriptOfEveryKindOfLinePlayedInTheWindowRecordsWhatReplaysTheSame) {
    std::vector<std::string> played;
    std::string recording;
    const fs::path writable = fs::temp_directory_path() / ("pantrio-replay2-" + std::to_string(::getpid()));
    {
        // Half the design's size, while the script's coordinates stay those of the full 1280 x 768
        // picture.
        Session s(640, 384);
        ASSERT_TRUE(s.open());
        const PlayerScript script = parsePlayerScript(R"(wait 0.5
tap 690 350
wait 1
drag 100 100 300 300 0.2
down 10 10
move 20 20
cancel 20 20
back
wait 0.3
host analytics hello  world # a comment
host levels-info {"childId": 3}
host open-level 2
wait 1
host to-star-game
wait 1.5
app background
wait 0.2
app foreground
app context-lost
dump
scene checkout 3 5
wait 0.5
key p
key period
key p
host cancel-close-2
host close-app
wait 1
)");
        ASSERT_FALSE(script.error) << script.error->message;
        s.player().setScript(script.lines);
        // The script's waits add up to 6 seconds, or 360 frames, so 1000 leaves room for the rest
        // and still stops a script that hangs.
        for (int i = 0; i < 1000 && s.player().tick(1); ++i) {
        }
        EXPECT_TRUE(s.engine().director().hasEnded());
        played = s.trace();
        // Read from the player's memory, as this session was given no file to record into.
        recording = s.player().record().text();
    }
    // The analytics text must keep its two spaces but lose the comment behind it, or the replay
    // would send something else.
    for (const char* line : {"\nhost analytics hello  world\n", "\nhost levels-info {\"childId\": 3}\n",
                             "\nhost open-level 2\n", "\nhost to-star-game\n", "\ncancel 20 20\n", "\ndump\n",
                             "\nscene checkout 3 5\n", "\nhost cancel-close-2\n", "\nhost close-app\n"}) {
        EXPECT_NE(recording.find(line), std::string::npos) << "no" << line << "in\n" << recording;
    }
    const std::vector<std::string> replayed = replay(recording, writable);
    fs::remove_all(writable);
    EXPECT_EQ(difference(replayed, played), "") << recording;
}

// Slow motion and fast forward change how many frames a display frame runs, never the frames: a
// session played at 4x, or at 1/4x, with touches in the middle, replays to the same trace.
TEST(PlayerRecording, SessionsAtFourTimesAndAQuarterReplayToTheSameTrace) {
    for (const SDL_Keycode key : {SDLK_RIGHTBRACKET, SDLK_LEFTBRACKET}) {
        SCOPED_TRACE(key == SDLK_RIGHTBRACKET ? "4x" : "1/4x");
        std::vector<std::string> played;
        std::string recording;
        const fs::path writable =
            fs::temp_directory_path() / ("pantrio-replay-scale-" + std::to_string(::getpid()));
        {
            const fs::path file =
                fs::temp_directory_path() / ("pantrio-record-scale-" + std::to_string(::getpid()));
            Session s(640, 384, file.string());
            ASSERT_TRUE(s.open());
            const auto realFrames = [&s](int count) {
                for (int i = 0; i < count; ++i) {
                    s.player().tick(s.player().framesOwed(1.0 / 60));
                }
            };
            s.key(key);
            s.key(key);
            const double scale = s.player().timeScale();
            EXPECT_EQ(scale, key == SDLK_RIGHTBRACKET ? 4.0 : 0.25);
            const std::uint64_t before = s.player().framesRun();
            realFrames(240);
            EXPECT_EQ(s.player().framesRun() - before, static_cast<std::uint64_t>(240 * scale));
            // The big button, then a drag on whatever comes next.
            s.mouse(SDL_MOUSEBUTTONDOWN, 345, 384 - 175);
            realFrames(8);
            s.mouse(SDL_MOUSEBUTTONUP, 345, 384 - 175);
            realFrames(key == SDLK_RIGHTBRACKET ? 500 : 60);
            s.mouse(SDL_MOUSEBUTTONDOWN, 300, 200);
            realFrames(4);
            s.mouse(SDL_MOUSEMOTION, 400, 220);
            realFrames(4);
            s.mouse(SDL_MOUSEBUTTONUP, 400, 220);
            realFrames(40);
            // Left through the exit dialog, so that the replay too runs to the game's end.
            s.push(SDL_QUIT);
            s.key(SDLK_RETURN);
            for (int i = 0; i < 400 && s.player().tick(s.player().framesOwed(1.0 / 60)); ++i) {
            }
            s.player().finish();
            played = s.trace();
            recording = readAll(file);
            fs::remove(file);
        }
        ASSERT_NE(recording.find("\ndown 690 350\n"), std::string::npos) << recording;
        EXPECT_NE(recording.find(key == SDLK_RIGHTBRACKET ? "\n# time at 4x from here"
                                                          : "\n# time at 1/4x from here"),
                  std::string::npos)
            << recording;
        EXPECT_EQ(difference(replay(recording, writable), played), "") << recording;
        fs::remove_all(writable);
    }
}

TEST(PlayerTools, TheTimeScaleGoesFromAnEighthToEightTimesAndShowsInTheOverlay) {
    Session s(640, 384);
    ASSERT_TRUE(s.open());
    EXPECT_EQ(s.player().toolsView().timeScale, "1x");
    for (int i = 0; i < 5; ++i) {
        s.key(SDLK_LEFTBRACKET);
    }
    EXPECT_EQ(s.player().timeScale(), 0.125);
    EXPECT_EQ(s.player().toolsView().timeScale, "1/8x");
    int frames = 0;
    for (int i = 0; i < 16; ++i) {
        frames += s.player().framesOwed(1.0 / 60);
    }
    EXPECT_EQ(frames, 2);
    for (int i = 0; i < 8; ++i) {
        s.key(SDLK_RIGHTBRACKET);
    }
    EXPECT_EQ(s.player().timeScale(), 8.0);
    EXPECT_EQ(s.player().toolsView().timeScale, "8x");
    EXPECT_EQ(s.player().framesOwed(1.0 / 60), 8);
    // A stall of the window catches up a little, not in a burst.
    EXPECT_LE(s.player().framesOwed(5.0), 48);
}

TEST(PlayerRecording, WaitsComeBackAsTheSameFrames) {
    // The values cover a single frame, both sides of a full second, and a day plus 7 frames, where
    // a small error in the written seconds would add up to lost frames.
    for (std::uint64_t frames : {1ull, 2ull, 59ull, 61ull, 1000ull, 123457ull, 86400ull * 60 + 7}) {
        long total = 0;
        for (const std::string& line : SessionRecord::waitLines(frames)) {
            const pantrio::sim::ParsedLine parsed = pantrio::sim::parseLine(line, 1);
            ASSERT_TRUE(parsed.command) << line;
            // A count like 61 frames is 1.01666... seconds and has no exact decimal form, so each
            // wait is rounded to the nearest frame. The sum is needed because one count may be
            // split over several lines.
            total += std::lround(parsed.command->seconds * 60);
        }
        EXPECT_EQ(total, static_cast<long>(frames));
    }
}

TEST(PlayerTools, PauseStopsTimeAStepIsOneFrameAndTheOverlayCountsWhatTheDumpShows) {
    Session s(640, 384);
    ASSERT_TRUE(s.open());
    s.ticks(40);
    s.key(SDLK_p);
    ASSERT_TRUE(s.player().paused());
    const std::uint64_t frames = s.player().framesRun();
    const double uptime = s.engine().director().uptime();
    s.ticks(20);
    EXPECT_EQ(s.player().framesRun(), frames);
    // Exact equality is right here, as a paused clock must not have been touched at all.
    EXPECT_EQ(s.engine().director().uptime(), uptime) << "simulated time ran on while paused";

    s.key(SDLK_PERIOD);
    // The step's frame runs within the tick that key() makes, so it is already counted.
    EXPECT_EQ(s.player().framesRun(), frames + 1);
    EXPECT_NEAR(s.engine().director().uptime(), uptime + 1.0 / 60, 1e-6);
    s.key(SDLK_COMMA);
    s.ticks(15);
    // The comma key steps ten frames: 1 from the period and 10 more make 11, although 16 display
    // frames went by. The game then stays paused.
    EXPECT_EQ(s.player().framesRun(), frames + 11);

    // The overlay draws what the running scene holds; the dump lists the same nodes.
    s.key(SDLK_F1);
    const ToolsView& view = s.player().toolsView();
    EXPECT_TRUE(view.stats);
    EXPECT_TRUE(view.paused);
    EXPECT_EQ(view.frame, frames + 11);
    EXPECT_EQ(view.layer, "TQMainLayer");
    // This adds a dump event to the engine's trace, which makes it the last line when it is read
    // back.
    engine::traceDump(s.engine().trace(), s.engine().director().runningScene());
    const pantrio::test::Event dump(s.trace().back());
    ASSERT_EQ(dump.ev(), "dump");
    EXPECT_EQ(view.counts.nodes, dumpedNodes(dump["scene"]));

    s.key(SDLK_p);  // the frame of the key runs already
    s.ticks(3);
    // The key's own frame and three ticks add 4 to the 11; opening the overlay added none because
    // the game was still paused.
    EXPECT_EQ(s.player().framesRun(), frames + 15);
}

TEST(PlayerTools, TheScenePickerReachesEverySceneWithNothingMissing) {
    Session s(640, 384);
    ASSERT_TRUE(s.open());
    s.ticks(40);
    const std::vector<std::string> picks = s.player().picks();
    // There may be more picks than scenes in the table, but not fewer.
    ASSERT_GE(picks.size(), pantrio::sceneTable().size());
    for (std::size_t row = 0; row < picks.size(); ++row) {
        SCOPED_TRACE(picks[row]);
        // Only events from here on belong to this pick, so a change made for an earlier row cannot
        // satisfy the check.
        const std::size_t mark = s.trace().size();
        s.key(SDLK_F3);
        // Rows 1 to 9 and 0 have their keys; the rest are reached with the arrows and Enter.
        if (row < 10) {
            // The digit keycodes follow each other, so row 0 gives the key 1 and row 8 the key 9;
            // row 9 needs the 0 key, which comes before them.
            s.key(row == 9 ? SDLK_0 : static_cast<SDL_Keycode>(SDLK_1 + row));
        } else {
            while (s.player().toolsView().selected != static_cast<int>(row)) {
                s.key(SDLK_DOWN);
            }
            s.key(SDLK_RETURN);
        }
        EXPECT_FALSE(s.player().toolsView().picking);
        s.ticks(20);
        bool replaced = false;
        for (std::size_t i = mark; i < s.trace().size(); ++i) {
            const pantrio::test::Event e(s.trace()[i]);
            EXPECT_NE(e.ev(), "missing") << e;
            // A scene event with the transition "none" is what tells the picker's direct
            // replacement from the game's own changes.
            replaced = replaced || (e.ev() == "scene" && e.str("transition") == "none");
        }
        EXPECT_TRUE(replaced) << "no scene change after picking " << picks[row];
        // A stand-in's name is on the screen until its scene lands.
        engine::traceDump(s.engine().trace(), s.engine().director().runningScene());
        const pantrio::test::Event dump(s.trace().back());
        const auto& layer = dump["scene"]["children"][0];
        const std::string user = layer["user"].IsString() ? layer["user"].GetString() : "";
        // The prefix is ten characters long, so what follows it is the name. For a layer without
        // the prefix the view's name must be empty.
        const std::string standIn = user.rfind("stand-in: ", 0) == 0 ? user.substr(10) : "";
        EXPECT_EQ(s.player().toolsView().standIn, standIn);
        EXPECT_NE(s.player().record().text().find("\nscene " + picks[row] + "\n"), std::string::npos);
    }
}

TEST(PlayerScriptInput, KeysAScriptSendsDuringTheTitleCardWaitForTheGame) {
    Session s(640, 384);
    ASSERT_TRUE(s.open());
    // The key is due in the very first frame, while the title card is still up and there is no
    // game to receive it.
    s.player().setScript(parsePlayerScript("key escape\nwait 1\n").lines);
    s.ticks(60);
    const std::string recording = s.player().record().text();
    const auto movieEnd = recording.find("\nhost movie-end\n");
    ASSERT_NE(movieEnd, std::string::npos) << recording;
    // The search starts at the movie's end, which proves the order and not just that both lines
    // exist. The newline closing that line also opens "back", so it has to stay within reach.
    EXPECT_NE(recording.find("\nback\n", movieEnd), std::string::npos) << recording;
    bool asked = false;
    for (const std::string& line : s.trace()) {
        // The recording shows only what was sent; the call in the trace shows that the menu acted
        // on it.
        asked = asked || line.find(R"("method":"sendMSG_ColoseAPPDialog")") != std::string::npos;
    }
    EXPECT_TRUE(asked) << "the main menu never saw the back key";
}

TEST(PlayerTools, TheInspectorNamesThePictureUnderTheMouseTabWalksUpAndShiftTabBackDown) {
    Session s(640, 384);
    ASSERT_TRUE(s.open());
    s.ticks(40);
    s.key(SDLK_F2);
    s.mouse(SDL_MOUSEMOTION, 345, 384 - 175);  // the main menu's big button, at half size
    s.ticks(1);
    const ToolsView& view = s.player().toolsView();
    ASSERT_TRUE(view.outline.has_value());
    ASSERT_GE(view.nodeLines.size(), 2u);
    EXPECT_EQ(view.nodeLines[1], "frame biscuitBigbutton.png");
    const std::string path = view.nodeLines.back();
    EXPECT_EQ(path, "Scene > TQMainLayer > Sprite") << path;
    // Its lines stand in the bottom corner away from the mouse: over the lion they would hide it.
    EXPECT_FALSE(view.nodeLinesRight);
    s.mouse(SDL_MOUSEMOTION, 160, 384 - 120);  // the lion
    s.ticks(1);
    EXPECT_EQ(s.player().toolsView().nodeLines[1].rfind("frame Unitpage_Lion", 0), 0u)
        << s.player().toolsView().nodeLines[1];
    EXPECT_TRUE(s.player().toolsView().nodeLinesRight);
    s.mouse(SDL_MOUSEMOTION, 345, 384 - 175);
    s.ticks(1);
    // Tab: the parent, and so on up to the scene, where it stays.
    for (int i = 0; i < 10; ++i) {
        s.key(SDLK_TAB);
    }
    EXPECT_EQ(s.player().toolsView().nodeLines.back(), "Scene");
    EXPECT_EQ(s.player().toolsView().nodeLines.front().rfind("Scene ", 0), 0u);
    // Shift+Tab: back down at once, to the node under the mouse and no further.
    s.key(SDLK_TAB, KMOD_LSHIFT);
    EXPECT_EQ(s.player().toolsView().nodeLines.back(), "Scene > TQMainLayer");
    s.key(SDLK_TAB, KMOD_LSHIFT);
    s.key(SDLK_TAB, KMOD_LSHIFT);
    EXPECT_EQ(s.player().toolsView().nodeLines.back(), path);
    s.key(SDLK_F2);
    EXPECT_TRUE(s.player().toolsView().nodeLines.empty());
}

TEST(PlayerTools, F12AndF9WriteIntoTheWorkingFolderNamingTheWholePath) {
    Session s(640, 384);
    ASSERT_TRUE(s.open());
    const fs::path before = fs::current_path();
    fs::current_path(s.dir());
    s.ticks(40);
    s.key(SDLK_F9);
    s.ticks(5);
    s.key(SDLK_F12);
    s.ticks(5);
    s.key(SDLK_F9);
    fs::current_path(before);
    int pictures = 0;
    int recordings = 0;
    for (const auto& entry : fs::directory_iterator(s.dir())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("pantrio-", 0) != 0) {
            continue;
        }
        if (entry.path().extension() == ".png") {
            ++pictures;
            EXPECT_NE(s.notes().find("screenshot " + entry.path().string()), std::string::npos) << s.notes();
            EXPECT_GT(fs::file_size(entry.path()), 1000u);
        } else if (entry.path().extension() == ".script") {
            ++recordings;
            // The whole session from its boot, up to the frame the recording stopped.
            const std::string text = readAll(entry.path());
            EXPECT_EQ(text.rfind("# pantrio-sim --seed 5 --clock 1700000000 --no-auto-movie-end", 0), 0u)
                << text;
            EXPECT_NE(text.find("\nhost movie-end\n"), std::string::npos) << text;
            long frames = 0;
            std::istringstream lines(text);
            for (std::string line; std::getline(lines, line);) {
                const auto parsed = pantrio::sim::parseLine(line, 1);
                ASSERT_FALSE(parsed.error) << line;
                if (parsed.command) {
                    frames += parsed.command->kind == pantrio::sim::Command::Kind::Wait
                                  ? std::lround(parsed.command->seconds * 60)
                                  : (parsed.command->kind == pantrio::sim::Command::Kind::Host ? 0 : 1);
                }
            }
            // F9 stopped it between frames; the frame of that display frame ran after.
            EXPECT_EQ(frames, static_cast<long>(s.player().framesRun()) - 1);
            EXPECT_NE(s.notes().find("recording stopped: " + entry.path().string()), std::string::npos)
                << s.notes();
        }
    }
    EXPECT_EQ(pictures, 1) << s.notes();
    EXPECT_EQ(recordings, 1) << s.notes();
}

// Screenshots in a row, within one second, and files already there: every picture gets a name of
// its own and nothing is overwritten. The picture is the game's, without the tool panels.
TEST(PlayerTools, ScreenshotsNeverOverwriteAFileAndLeaveTheToolPanelsOut) {
    Session s(640, 384);
    ASSERT_TRUE(s.open());
    const fs::path before = fs::current_path();
    fs::current_path(s.dir());
    s.ticks(40);
    s.key(SDLK_p);  // the same frame in every picture
    s.ticks(2);
    // A maker's files that happen to have the names the pictures of these seconds would get.
    std::vector<fs::path> makers;
    const std::time_t now = std::time(nullptr);
    for (std::time_t t = now - 1; t <= now + 5; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        char name[64];
        std::strftime(name, sizeof name, "pantrio-%Y%m%d-%H%M%S.png", &local);
        makers.push_back(s.dir() / name);
        std::ofstream(makers.back()) << "mine";
    }
    s.key(SDLK_F12);
    s.ticks(1);
    s.key(SDLK_F1);  // the overlay, and the inspector's panel, over the game
    s.key(SDLK_F2);
    s.mouse(SDL_MOUSEMOTION, 345, 384 - 175);
    s.key(SDLK_F12);
    s.key(SDLK_F12);
    s.ticks(2);
    fs::current_path(before);
    for (const fs::path& file : makers) {
        EXPECT_EQ(readAll(file), "mine") << file;
    }
    std::vector<fs::path> pictures;
    for (const auto& entry : fs::directory_iterator(s.dir())) {
        if (entry.path().extension() == ".png" &&
            std::find(makers.begin(), makers.end(), entry.path()) == makers.end()) {
            pictures.push_back(entry.path());
            EXPECT_NE(s.notes().find("screenshot " + entry.path().string()), std::string::npos) << s.notes();
        }
    }
    ASSERT_EQ(pictures.size(), 3u) << s.notes();
    const std::string plain = pictureOf(pictures[0]).bytes;
    ASSERT_FALSE(plain.empty());
    for (std::size_t i = 1; i < pictures.size(); ++i) {
        EXPECT_EQ(pictureOf(pictures[i]).bytes, plain) << pictures[i] << " shows more than the game";
    }
    EXPECT_TRUE(s.player().toolsView().stats) << "the overlay was on for the later pictures";
}

// Script lines: a screenshot, the key (a script's key name), a screenshot.
std::string screenshotsAroundKey(const fs::path& before, const std::string& key, const fs::path& after) {
    return "screenshot " + before.string() + "\nkey " + key + "\nscreenshot " + after.string() + "\n";
}

// Pauses the game and takes a screenshot before and after the key (a script's key name): whether
// the key changed the picture of that one frame.
bool aKeyChangesThePicture(Session& s, const std::string& key) {
    s.key(SDLK_p);
    const fs::path before = s.dir() / "before.png";
    const fs::path after = s.dir() / "after.png";
    const PlayerScript script = parsePlayerScript(screenshotsAroundKey(before, key, after));
    EXPECT_FALSE(script.error) << key;
    s.player().setScript(script.lines);
    s.ticks(10);
    EXPECT_TRUE(fs::exists(before) && fs::exists(after)) << s.notes();
    return readAll(before) != readAll(after);
}

// L switches the pictures between the built pack's two looks while the seafood counter runs: what
// the screen shows changes, and the files come from the other pack; the node tree, the trace and
// the recording stay those of the same session without the key.
TEST(PlayerTools, LSwitchesTheLookOfThePicturesAndNothingOfTheGame) {
    const auto bothLooks = [](PlayerSettings& settings) {
        settings.labelledPack = builtPack(false);
        settings.childPack = builtPack(true);
    };
    struct Played {
        std::vector<std::string> trace;
        std::string recording;
        bool pictureChanged = false;
    };
    const auto play = [&](bool switchLooks) {
        Session s(640, 384, {}, "seafood", bothLooks);
        Played out;
        if (!s.open()) {
            return out;
        }
        s.ticks(90);
        s.key(SDLK_p);  // the same frame before and after the key
        const fs::path before = s.dir() / "before.png", after = s.dir() / "after.png";
        const std::string keys = switchLooks ? "key l\n" : "";
        s.player().setScript(parsePlayerScript("screenshot " + before.string() + "\n" + keys + "screenshot " +
                                               after.string() + "\n")
                                 .lines);
        const auto dump = [&] {
            engine::traceDump(s.engine().trace(), s.engine().director().runningScene());
            return s.trace().back();
        };
        const std::string treeBefore = dump();
        s.ticks(10);
        EXPECT_EQ(dump(), treeBefore);
        out.pictureChanged = readAll(before) != readAll(after);
        EXPECT_EQ(s.player().childLook(), switchLooks);
        const std::string pack = builtPack(switchLooks);
        EXPECT_EQ(s.engine().files().fullPath("s94SeaFoodImg.png"), pack + "s94SeaFoodImg.png");
        EXPECT_EQ(s.engine().files().readFile("s94SeaFoodImg.png"), readAll(pack + "s94SeaFoodImg.png"));
        // The game goes on drawing from the new pack, and comes back to the first.
        s.key(SDLK_p);
        s.ticks(120);
        if (switchLooks) {
            s.key(SDLK_l);
            EXPECT_FALSE(s.player().childLook());
            EXPECT_EQ(s.engine().files().fullPath("s94SeaFoodImg.png"),
                      builtPack(false) + "s94SeaFoodImg.png");
        } else {
            s.ticks(1);
        }
        s.ticks(60);
        out.trace = s.trace();
        out.recording = s.player().record().text();
        return out;
    };
    const Played switched = play(true);
    const Played plain = play(false);
    EXPECT_TRUE(switched.pictureChanged) << "the screen still shows the labelled look";
    EXPECT_FALSE(plain.pictureChanged);
    ASSERT_GT(plain.trace.size(), 10u);
    EXPECT_EQ(difference(switched.trace, plain.trace), "");
    EXPECT_EQ(switched.recording, plain.recording);
}

TEST(PlayerTools, WithAPackOfTheMakersOwnLSaysThereIsNoOtherLook) {
    Session s(640, 384);
    ASSERT_TRUE(s.open());
    s.ticks(20);
    s.key(SDLK_l);
    EXPECT_FALSE(s.player().childLook());
    EXPECT_NE(s.notes().find("no other look"), std::string::npos) << s.notes();
}

// The listening quiz without sound: the overlay lists the last sounds, and with captions (C) the
// word the lion says shows at the bottom of the picture, screenshots included.
TEST(PlayerTools, TheOverlayListsTheLastSoundsAndCaptionsShowTheSpokenWord) {
    Session s(640, 384, {}, "quiz 1");
    ASSERT_TRUE(s.open());
    s.key(SDLK_c);
    s.key(SDLK_F1);
    std::string word;
    for (int i = 0; i < 600 && word.empty(); ++i) {
        s.ticks(1);
        word = s.player().toolsView().caption;
    }
    ASSERT_FALSE(word.empty()) << "the quiz said no word";
    const ToolsView& view = s.player().toolsView();
    ASSERT_FALSE(view.sounds.empty());
    EXPECT_LE(view.sounds.size(), SoundsSeen::kKept);
    EXPECT_NE(view.sounds.back().find("\"" + word + "\""), std::string::npos) << view.sounds.back();
    EXPECT_TRUE(aKeyChangesThePicture(s, "c")) << "the caption is not in the picture";
    EXPECT_TRUE(s.player().toolsView().caption.empty());
}

// The user centre's answers from the keyboard reach the game as the simulator's host lines do, and
// are recorded as those lines: the session replays.
TEST(PlayerTools, HostAnswersFromTheKeyboardReachTheGameAndReplay) {
    const fs::path levels = fs::temp_directory_path() / ("pantrio-levels-" + std::to_string(::getpid()));
    const fs::path writable =
        fs::temp_directory_path() / ("pantrio-replay-host-" + std::to_string(::getpid()));
    const fs::path file = fs::temp_directory_path() / ("pantrio-record-host-" + std::to_string(::getpid()));
    std::vector<std::string> played;
    std::string recording;
    {
        Session s(640, 384, file.string(), {},
                  [&](PlayerSettings& settings) { settings.levelsInfoFile = levels; });
        ASSERT_TRUE(s.open());
        s.key(SDLK_F5);  // still the title card: nothing reaches the game
        EXPECT_NE(s.notes().find("the game has not started yet"), std::string::npos) << s.notes();
        s.ticks(40);
        s.key(SDLK_F7);  // no file yet
        EXPECT_NE(s.notes().find("cannot read the levels text"), std::string::npos) << s.notes();
        std::ofstream(levels) << "two\nlines\n";
        s.key(SDLK_F7);
        EXPECT_NE(s.notes().find("must be one line"), std::string::npos) << s.notes();
        std::ofstream(levels) << "{\"data\":[],\"childId\":7}\n";
        s.key(SDLK_F7);
        s.ticks(5);
        s.key(SDLK_F8);  // the quiz
        s.ticks(60);
        s.key(SDLK_F6);  // the fruit counter through the loader
        s.ticks(200);
        s.push(SDL_QUIT);
        s.key(SDLK_RETURN);
        for (int i = 0; i < 60 && s.player().tick(1); ++i) {
        }
        s.player().finish();
        played = s.trace();
        recording = readAll(file);
    }
    fs::remove(file);
    fs::remove(levels);
    for (const char* line : {"\nhost levels-info {\"data\":[],\"childId\":7}\n", "\nhost to-star-game\n",
                             "\nhost open-level 103\n"}) {
        EXPECT_NE(recording.find(line), std::string::npos) << "no" << line << "in\n" << recording;
    }
    EXPECT_EQ(recording.find("open-level 102"), std::string::npos) << recording;
    bool stored = false;
    bool quiz = false;
    bool loader = false;
    for (const std::string& line : played) {
        stored = stored || line.find(R"("key":"childId","value":7)") != std::string::npos;
        quiz = quiz || line.find(R"("layer":"Fruits_TestLayer")") != std::string::npos;
        loader = loader || line.find(R"("layer":"TQLoadLevelLayer")") != std::string::npos;
    }
    EXPECT_TRUE(stored && quiz && loader) << stored << quiz << loader;
    EXPECT_EQ(difference(replay(recording, writable), played), "") << recording;
    fs::remove_all(writable);
}

TEST(PlayerTools, WithoutPauseOnFocusLossTheGameRunsOnUnfocusedButAMinimizedWindowStillPauses) {
    Session s(640, 384, {}, {}, [](PlayerSettings& settings) { settings.pauseOnFocusLoss = false; });
    ASSERT_TRUE(s.open());
    s.ticks(40);
    s.windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    const std::uint64_t unfocused = s.player().framesRun();
    s.ticks(10);
    EXPECT_EQ(s.player().framesRun(), unfocused + 10);
    EXPECT_EQ(s.player().record().text().find("app background"), std::string::npos);
    s.windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    const std::uint64_t minimized = s.player().framesRun();
    s.ticks(10);
    EXPECT_EQ(s.player().framesRun(), minimized);
    EXPECT_NE(s.player().record().text().find("\napp background\n"), std::string::npos);
    s.windowEvent(SDL_WINDOWEVENT_RESTORED);
    s.ticks(10);
    EXPECT_GT(s.player().framesRun(), minimized);
}

// F4 draws the running scene's stated areas and its buttons into the picture.
TEST(PlayerTools, F4DrawsTheScenesAreasAndButtonsIntoThePicture) {
    Session s(640, 384, {}, "vegetables");
    ASSERT_TRUE(s.open());
    for (int second = 0; second < 11; ++second) {  // the stall fills and opens
        s.player().tick(60);
    }
    EXPECT_TRUE(aKeyChangesThePicture(s, "f4")) << "the areas are not in the picture";
    std::vector<std::string> names;
    for (const AreaOutline& area : s.player().toolsView().areas) {
        names.push_back(area.name);
    }
    for (const char* name : {"cell 0", "cell 4", "scale", "button"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
    // The scale's area on the screen is the rectangle the counter's drop rule reads, halved by the
    // window, y turned down.
    const engine::Rect scale = pantrio::shelf::kVegetables.scaleArea;
    for (const AreaOutline& area : s.player().toolsView().areas) {
        if (area.name == "scale") {
            EXPECT_TRUE(area.drop);
            EXPECT_NEAR(area.corners[0].x, scale.minX() / 2, 0.01);
            EXPECT_NEAR(area.corners[0].y, 384 - scale.minY() / 2, 0.01);
            EXPECT_NEAR(area.corners[2].x, scale.maxX() / 2, 0.01);
            EXPECT_NEAR(area.corners[2].y, 384 - scale.maxY() / 2, 0.01);
        }
    }
}

// F4 draws each scene's stated areas where they lie: played to where its rules take touches, the
// scene states the areas its tests rely on (names, or the start of names), and with F4 most pixels
// inside each one change.
struct SceneAreas {
    const char* name;
    const char* script;  // from the scene line to the moment the areas are drawn
    std::vector<std::string> names;
};

void PrintTo(const SceneAreas& c, std::ostream* out) {
    *out << c.name;
}

class F4DrawsTheAreas : public testing::TestWithParam<SceneAreas> {};

TEST_P(F4DrawsTheAreas, OfTheScenesTheirTestsUseInsideEachArea) {
    const SceneAreas& c = GetParam();
    Session s(640, 384);
    ASSERT_TRUE(s.open());
    const fs::path before = s.dir() / "without.png";
    const fs::path after = s.dir() / "with.png";
    const PlayerScript script =
        parsePlayerScript(std::string(c.script) + "key p\n" + screenshotsAroundKey(before, "f4", after));
    ASSERT_FALSE(script.error) << script.error->message;
    s.player().setScript(script.lines);
    for (int i = 0; i < 3000 && !fs::exists(after); ++i) {
        s.ticks(1);
    }
    s.ticks(2);  // the picture is whole once its line is done
    const Picture without = pictureOf(before);
    const Picture with = pictureOf(after);
    ASSERT_FALSE(without.bytes.empty() || with.bytes.empty()) << s.notes();
    ASSERT_EQ(without.bytes.size(), with.bytes.size());

    const std::vector<AreaOutline>& areas = s.player().toolsView().areas;
    std::string stated;
    for (const AreaOutline& area : areas) {
        stated += " '" + area.name + "'";
    }
    SCOPED_TRACE("stated:" + stated);
    for (const std::string& name : c.names) {
        EXPECT_TRUE(std::any_of(areas.begin(), areas.end(),
                                [&name](const AreaOutline& a) { return a.name.rfind(name, 0) == 0; }))
            << "no area " << name;
    }
    for (const AreaOutline& area : areas) {
        if (area.name == "button") {
            continue;
        }
        const auto [left, right] = std::minmax({area.corners[0].x, area.corners[2].x});
        const auto [top, bottom] = std::minmax({area.corners[0].y, area.corners[2].y});
        const int x0 = std::max(0, static_cast<int>(std::ceil(left)));
        const int x1 = std::min(with.width, static_cast<int>(std::floor(right)));
        const int y0 = std::max(0, static_cast<int>(std::ceil(top)));
        const int y1 = std::min(with.height, static_cast<int>(std::floor(bottom)));
        int changed = 0;
        int total = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(with.pitch) +
                                       static_cast<std::size_t>(x) * 4;
                changed += with.bytes.compare(at, 4, without.bytes, at, 4) != 0 ? 1 : 0;
                ++total;
            }
        }
        EXPECT_GT(total, 0) << area.name << " lies outside the picture";
        EXPECT_GT(2 * changed, total) << area.name << ": " << changed << " of " << total << " pixels drawn";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, F4DrawsTheAreas,
    testing::Values(
        SceneAreas{"vegetables", "scene vegetables\nwait 7\n", {"cell 0", "cell 4", "scale", "button"}},
        SceneAreas{"seafood",
                   "scene seafood\nwait 5\ntap 950 540\nwait 0.5\n",
                   {"launch row 0", "launch row 1", "launch row 2", "button"}},
        SceneAreas{"dessertShelf",
                   "scene desserts\nwait 6.7\n",
                   {"cover 0", "cover 1", "dessert ", "box place 0", "box place 3", "button"}},
        // The shelf's storyboard visit: four desserts into the box (the last from under a cover).
        SceneAreas{"dessertPacking",
                   "scene desserts\nwait 6.7\ntap 300 700\nwait 0.6\ndrag 258 523 600 160\n"
                   "drag 526 523 600 70\ndrag 794 523 760 160\ndrag 397 651 760 70\nwait 4\n",
                   {"box look 1", "box look 2", "box look 3", "onto the box"}},
        SceneAreas{"toys", "scene toys\nwait 14.5\n", {"good ", "box", "button"}},
        SceneAreas{"clothes", "scene clothes\nwait 14.5\n", {"good ", "box", "button"}},
        SceneAreas{"quiz", "scene quiz 1\nwait 2.5\n", {"back", "lion", "answer 1", "answer 2", "answer 3"}}),
    [](const testing::TestParamInfo<SceneAreas>& row) { return std::string(row.param.name); });

TEST(PlayerTools, AStartSceneRunsAsSoonAsTheGameDoes) {
    Session s(640, 384, {}, "quiz 2");
    ASSERT_TRUE(s.open());
    s.ticks(40);
    const std::string recording = s.player().record().text();
    // The two lines must touch: a wait between them would mean that frames passed before the scene
    // was asked for.
    EXPECT_NE(recording.find("\nhost movie-end\nscene quiz 2\n"), std::string::npos) << recording;
    engine::traceDump(s.engine().trace(), s.engine().director().runningScene());
    EXPECT_EQ(pantrio::test::Event(s.trace().back()).str("layer"), "Fruits_TestLayer");
}

TEST(PlayerScriptInput, ASceneLineDuringTheTitleCardWaitsForTheGamesFirstScene) {
    Session s(640, 384);
    ASSERT_TRUE(s.open());
    s.player().setScript(parsePlayerScript("scene toys\nwait 1\n").lines);
    s.ticks(60);
    // Holding the line back must not cost a frame either, so the scene follows the movie's end
    // directly, as a start scene does.
    EXPECT_NE(s.player().record().text().find("\nhost movie-end\nscene toys\n"), std::string::npos)
        << s.player().record().text();
    engine::traceDump(s.engine().trace(), s.engine().director().runningScene());
    EXPECT_EQ(pantrio::test::Event(s.trace().back()).str("layer"), "BuyToysLayer");
}

TEST(PlayerLetterbox, MapsWindowPointsToDesignPointsAndBarsToNothing) {
    const engine::Size design{1280, 768};
    struct Case {
        engine::Size window;
        engine::Point pixel;
        std::optional<engine::Point> design;
    };
    // The picture is scaled by the smaller of the two side ratios and centred. For 1024 x 768 that
    // is 0.8, giving 614.4 rows and (768 - 614.4) / 2 = 76.8 for each bar. Pixels count down from
    // the top and design points up from the bottom, so pixel (0, 76.8) is design (0, 768). Row 40
    // lies above the picture and row 730 below its end at 691.2. An empty window has no picture,
    // so it maps to nothing.
    const Case cases[] = {
        // 4:3: bars above and below (1024 x 614.4 picture, 76.8 pixels each).
        {{1024, 768}, {512, 384}, engine::Point(640, 384)},
        {{1024, 768}, {0, 76.8f}, engine::Point(0, 768)},
        {{1024, 768}, {512, 40}, std::nullopt},
        {{1024, 768}, {512, 730}, std::nullopt},
        // 16:9: bars left and right (1800 x 1080 picture, 60 pixels each).
        {{1920, 1080}, {60, 1080}, engine::Point(0, 0)},
        {{1920, 1080}, {960, 540}, engine::Point(640, 384)},
        {{1920, 1080}, {30, 540}, std::nullopt},
        {{1920, 1080}, {1900, 540}, std::nullopt},
        // 16:10: bars above and below (1280 x 768 picture, 16 pixels each).
        {{1280, 800}, {1280, 16}, engine::Point(1280, 768)},
        {{1280, 800}, {640, 8}, std::nullopt},
        // The design's own shape: no bars.
        {{640, 384}, {320, 192}, engine::Point(640, 384)},
        {{0, 0}, {0, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        const engine::Letterbox box(design, c.window);
        const auto got = box.pixelToDesign(c.pixel);
        SCOPED_TRACE(std::to_string(c.window.width) + "x" + std::to_string(c.window.height) + " at " +
                     std::to_string(c.pixel.x) + "," + std::to_string(c.pixel.y));
        // An ASSERT, because the lines below read the expected point and may do so only when both
        // sides have one.
        ASSERT_EQ(got.has_value(), c.design.has_value());
        if (got) {
            EXPECT_NEAR(got->x, c.design->x, 0.01);
            EXPECT_NEAR(got->y, c.design->y, 0.01);
            // Mapping back must return the same pixel, so that the two directions cannot drift
            // apart.
            const engine::Point back = box.designToPixel(*got);
            EXPECT_NEAR(back.x, c.pixel.x, 0.01);
            EXPECT_NEAR(back.y, c.pixel.y, 0.01);
        }
    }
}

TEST(PlayerLetterbox, ATouchInABarReachesNothingAndOneInThePictureLandsOnItsDesignPoint) {
    // The height allows a scale of exactly 1, so the picture is 1280 wide and (1600 - 1280) / 2 =
    // 160 is left on each side.
    Session s(1600, 768);  // a wider window: 160-pixel bars left and right
    ASSERT_TRUE(s.open());
    s.ticks(40);
    s.mouse(SDL_MOUSEBUTTONDOWN, 80, 400);
    s.ticks(1);
    s.mouse(SDL_MOUSEBUTTONUP, 80, 400);
    s.ticks(1);
    // x 80 is inside the left bar, so no press may be recorded at all.
    EXPECT_EQ(s.player().record().text().find("down"), std::string::npos) << s.player().record().text();
    // Adding the bar and flipping y puts the design point (690, 350) at window (850, 418).
    s.mouse(SDL_MOUSEBUTTONDOWN, 160 + 690, 768 - 350);
    s.ticks(1);
    s.mouse(SDL_MOUSEBUTTONUP, 160 + 690, 768 - 350);
    s.ticks(1);
    EXPECT_NE(s.player().record().text().find("\ndown 690 350\n"), std::string::npos)
        << s.player().record().text();
    // The header must name the window's size and not the design's, or the replay would have no
    // bars.
    EXPECT_NE(s.player().record().text().find("--surface 1600x768"), std::string::npos)
        << s.player().record().text();
}

}  // namespace
