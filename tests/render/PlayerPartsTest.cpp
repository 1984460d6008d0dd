// The desktop player's parts that need no window: its command line, its script, what its host
// answers, the engine settings it boots with and the panels it draws over the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/pantrio/Boot.h"
#include "apps/pantrio/HostAnswers.h"
#include "apps/pantrio/Options.h"
#include "apps/pantrio/Overlay.h"
#include "apps/pantrio/PlayerScript.h"

namespace {

using namespace pantrio::player;

TEST(PlayerOptions, ReadWhatTheyAreGivenAndRefuseWhatTheyCannotUse) {
    struct Case {
        std::vector<std::string> args;
        std::string error;  // a piece of the expected error; empty when the line is good
    };
    // The accepted rows fix the edges too: a title card of 0 passes while 61 is refused, and 32x32
    // is refused although it is well formed, with the same message as a malformed size.
    const Case cases[] = {
        {{"--size", "800x600", "--seed", "7", "--clock", "1700000000", "--network", "on"}, ""},
        {{"--title-card", "0", "--software", "--verbose", "--goods-url", "http://localhost:1/"}, ""},
        {{"--size", "800"}, "--size wants WIDTHxHEIGHT"},
        {{"--size", "32x32"}, "--size wants WIDTHxHEIGHT"},
        {{"--size", "800x600x2"}, "--size wants WIDTHxHEIGHT"},
        {{"--seed", "-1"}, "--seed wants"},
        {{"--clock", "soon"}, "--clock wants"},
        {{"--network", "yes"}, "--network wants on or off"},
        {{"--title-card", "61"}, "--title-card wants"},
        {{"--writable"}, "--writable wants a value"},
        {{"--surface", "10x10"}, "unknown option '--surface'"},
    };
    for (const Case& c : cases) {
        const OptionsResult result = parseOptions(c.args);
        // Each row needs at least one argument, since front() of an empty vector is undefined; the
        // empty command line is therefore checked on its own below.
        SCOPED_TRACE(c.args.front());
        if (c.error.empty()) {
            EXPECT_EQ(result.error, "");
        } else {
            // Only a piece is searched for, so the rest of the message can be reworded without
            // touching the table.
            EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
        }
    }
    // The values below belong to the first row, so that row has to stay first.
    const Options o = parseOptions(cases[0].args).options;
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.clock, 1700000000);
    EXPECT_TRUE(o.network);
    EXPECT_EQ(parseOptions({}).options.width, 1280);
    EXPECT_TRUE(parseOptions({"--help"}).help);
}

TEST(PlayerScript, AddsWindowLinesToTheSimulatorLanguage) {
    // The last line has no newline at its end on purpose: it must still be read.
    const PlayerScript script = parsePlayerScript(
        "# a comment\n"
        "tap 690 350\n"
        "\n"
        "window close   # the close button\n"
        "key escape\n"
        "key return\n"
        "wait 0.5");
    ASSERT_FALSE(script.error);
    ASSERT_EQ(script.lines.size(), 5u);
    EXPECT_EQ(script.lines[0].kind, PlayerLine::Kind::Simulator);
    EXPECT_EQ(script.lines[0].command.kind, pantrio::sim::Command::Kind::Tap);
    EXPECT_EQ(script.lines[0].command.x1, 690);
    EXPECT_EQ(script.lines[1].kind, PlayerLine::Kind::WindowClose);
    EXPECT_EQ(script.lines[1].line, 4);
    EXPECT_EQ(script.lines[2].key, SDLK_ESCAPE);
    EXPECT_EQ(script.lines[3].key, SDLK_RETURN);
    EXPECT_EQ(script.lines[4].command.seconds, 0.5);
}

TEST(PlayerScript, SkipsAByteOrderMarkBeforeTheFirstLine) {
    // One text starts with a simulator command and the other with a window line, so the mark is
    // skipped ahead of both kinds. A hex escape in C++ takes in every hex digit that follows, so
    // the word after the mark must not begin with 0-9 or a-f.
    for (const char* text : {"\xEF\xBB\xBFwait 0.5\nkey escape\n", "\xEF\xBB\xBFwindow close\n"}) {
        const PlayerScript script = parsePlayerScript(text);
        ASSERT_FALSE(script.error) << pantrio::sim::describe(*script.error);
        EXPECT_EQ(script.lines.front().line, 1);
    }
    EXPECT_TRUE(parsePlayerScript("wait 0.5\n\xEF\xBB\xBFwait 1\n").error) << "a mark inside is a wrong byte";
}

TEST(PlayerScript, StopsAtTheFirstWrongLineAndNamesIt) {
    const struct {
        const char* text;
        int line;
    } cases[] = {
        {"wait 1\nwindow open\n", 2},
        {"key f10", 1},
        {"window close\nkey\n", 2},
        {"wait 1\n\ntap 1\n", 3},  // the simulator's own check
    };
    for (const auto& c : cases) {
        const PlayerScript script = parsePlayerScript(c.text);
        // Ends the test here when there is no error, because the next line dereferences it.
        ASSERT_TRUE(script.error) << c.text;
        EXPECT_EQ(script.error->line, c.line) << c.text;
    }
}

TEST(PlayerHost, SaysWhatTheAndroidHostWouldDoAndKeepsTheTwoRequestsItAnswers) {
    std::ostringstream out;
    HostAnswers answers(out);
    answers.onCall("sendMSG_UmengAnalytics", {std::string("TQMainLayer"), 1});
    answers.onCall("isNetWorkOk", {});
    EXPECT_FALSE(answers.takeMovieRequest());
    EXPECT_FALSE(answers.takeExitDialogRequest());
    answers.onCall("sendMSG_PlayVedio", {});
    answers.onCall("sendMSG_ColoseAPPDialog", {});
    EXPECT_TRUE(answers.takeMovieRequest());
    EXPECT_FALSE(answers.takeMovieRequest());  // once per request
    EXPECT_TRUE(answers.takeExitDialogRequest());
    // The whole stream is compared, so this also shows that isNetWorkOk printed nothing and that a
    // call without arguments prints no parentheses.
    EXPECT_EQ(out.str(),
              "host: sendMSG_UmengAnalytics (\"TQMainLayer\", 1): the Android host sends an analytics event\n"
              "host: sendMSG_PlayVedio: the Android host plays the opening video (a title card here)\n"
              "host: sendMSG_ColoseAPPDialog: the Android host asks whether to leave the game\n");
}

TEST(PlayerBoot, StartsTheClockAtTheRealTimeUnlessOneIsGivenAndMakesTheWritableFolder) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pantrio-boot-" + std::to_string(::getpid()));
    Options options;
    // Two levels that do not exist yet, so the folder's parents have to be made as well.
    options.writableDir = (dir / "nested" / "store").string();
    engine::EngineConfig config;
    std::string error;
    ASSERT_TRUE(makeEngineConfig(options, nullptr, config, error)) << error;
    // The clock runs with the game's frames from the real time at the start, so that a session
    // replays in the simulator.
    EXPECT_TRUE(config.fixedClock);
    EXPECT_NEAR(static_cast<double>(config.clockStart), static_cast<double>(std::time(nullptr)), 5.0);
    EXPECT_EQ(config.writableDir, options.writableDir + "/");
    EXPECT_TRUE(std::filesystem::is_directory(config.writableDir));

    // The same config is passed again, so the clock and seed given now must replace what the first
    // call left in it.
    options.clock = 1700000000;
    options.seed = 9;
    ASSERT_TRUE(makeEngineConfig(options, nullptr, config, error));
    EXPECT_TRUE(config.fixedClock);
    EXPECT_EQ(config.clockStart, 1700000000);
    EXPECT_EQ(config.seed, 9u);

    // The temporary stream closes at the end of this statement, leaving a regular file. No folder
    // can be made below a file, whatever rights the test runs with.
    std::ofstream(dir / "file") << "x";
    options.writableDir = (dir / "file" / "below").string();
    EXPECT_FALSE(makeEngineConfig(options, nullptr, config, error));
    EXPECT_NE(error.find("cannot make the writable folder"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// Open files of this process: the overlay's fonts keep theirs open while they are in use.
long openFiles() {
    // The iterator holds a descriptor of its own while it reads the folder, so each result
    // includes it; comparing two results cancels that out.
    long count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

TEST(PlayerOverlay, ResizingTheWindowUnderTheExitDialogKeepsOnlyTheFontsOfTheCurrentSize) {
    // The software renderer draws into this surface's memory, which lets the test read the pixels
    // back without a window.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 768, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    {
        // This block ends the overlay and the text painter before the renderer they drew with is
        // destroyed.
        Overlay overlay;
        TextPainter text;
        const auto draw = [&](engine::Size output) {
            text.begin(renderer, output);
            overlay.draw(renderer, output, text);
        };
        overlay.setExitDialog(true);
        draw({1280, 768});
        // Taken after the first draw, so the fonts of one size are already part of the baseline.
        const long atFirstSize = openFiles();
        // A window edge dragged from full size down to half: a new text size almost every frame.
        for (int step = 1; step <= 60; ++step) {
            // Step 1 gives 1270 x 762 and step 60 gives 680 x 408.
            const float w = 1280.0f - 10.0f * static_cast<float>(step);
            draw({w, w * 0.6f});
        }
        EXPECT_LE(openFiles(), atFirstSize) << "fonts of sizes no longer drawn are still open";
        // The words still come out at the last size: ink on the panel where its question is.
        draw({640, 384});
        // SDL may queue drawing commands, so they are flushed before the pixels are read directly.
        SDL_RenderFlush(renderer);
        int ink = 0;
        for (int y = 140; y < 175; ++y) {
            // Rows are pitch bytes apart, which may be more than four bytes times the width.
            const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
            for (int x = 220; x < 420; ++x) {
                // A pixel counts as ink when its red is below 150. The area holds 35 x 200 = 7000
                // pixels, of which more than 50 must be that dark.
                ink += row[x * 4] < 150 ? 1 : 0;  // RGBA32: red first
            }
        }
        EXPECT_GT(ink, 50) << "the dialog's question was not written";
    }
    // The renderer goes first because it draws into the surface.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace

namespace {

TEST(PlayerBoot, TheReplayHeaderNamesTheWorldOfTheRunInSimulatorOptions) {
    Options options;
    engine::EngineConfig config;
    // Seed and clock are set in the config alone, so the header must take them from there and not
    // from the options.
    config.seed = 77;
    config.clockStart = 1700000123;
    EXPECT_EQ(replayHeader(options, config, {1024, 600}),
              "# pantrio-sim --seed 77 --clock 1700000123 --no-auto-movie-end --surface 1024x600");
    options.network = true;
    options.assetsDir = "/home/me/my pack's/";
    // The path is quoted for a shell: its apostrophe closes the quotes, follows as an escaped one
    // and opens them again. With the network off and no assets folder, as above, neither option is
    // written.
    EXPECT_EQ(
        replayHeader(options, config, {1280, 768}),
        "# pantrio-sim --seed 77 --clock 1700000123 --no-auto-movie-end --surface 1280x768 --network on "
        "--assets '/home/me/my pack'\\''s/'");
}

}  // namespace
