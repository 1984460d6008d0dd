// The built player run as a program: what it says and how it exits on bad command lines, without a
// display, with files it cannot write; that its trace is on disk while it runs; and that its docs
// list every option and key its --help does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef PANTRIO_PLAYER
#define PANTRIO_PLAYER ""
#endif
#ifndef PANTRIO_SOURCE_DIR
#define PANTRIO_SOURCE_DIR ""
#endif
#ifndef PANTRIO_LSAN_SUPPRESSIONS
#define PANTRIO_LSAN_SUPPRESSIONS ""
#endif
// Set in sanitizer builds only: see KeepLoaded.c.
#ifndef PANTRIO_KEEP_LOADED
#define PANTRIO_KEEP_LOADED ""
#endif

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void appendOption(const char* variable, const std::string& option) {
    const char* now = std::getenv(variable);
    const std::string value = now != nullptr && *now != '\0' ? std::string(now) + ":" + option : option;
    ::setenv(variable, value.c_str(), 1);
}

struct Outcome {
    int code = -1;  // -1: killed or crashed
    std::string out;
    std::string err;
};

class PlayerCommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("pantrio-cli-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the player with `args` and the environment changes in `env` ("NAME=value", or "NAME" to
    // unset); when `until` is given it is asked every 50 ms and the player is killed once it holds.
    Outcome run(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                double seconds = 30, const std::function<bool()>& until = {}) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::unsetenv("DISPLAY");
            ::unsetenv("WAYLAND_DISPLAY");
            ::unsetenv("SDL_VIDEODRIVER");
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            if (*PANTRIO_KEEP_LOADED != '\0') {
                // As in the window test: SDL's run-time libraries keep their names for LeakSanitizer.
                appendOption("LSAN_OPTIONS", std::string("suppressions=") + PANTRIO_LSAN_SUPPRESSIONS);
                appendOption("ASAN_OPTIONS", "verify_asan_link_order=0");
                ::setenv("LD_PRELOAD", PANTRIO_KEEP_LOADED, 1);
            }
            for (const std::string& e : env) {
                const auto eq = e.find('=');
                if (eq == std::string::npos) {
                    ::unsetenv(e.c_str());
                } else {
                    ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
                }
            }
            ::dup2(::open((dir_ / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
            ::dup2(::open((dir_ / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
            std::vector<std::string> all = {"pantrio", "--writable", (dir_ / "writable").string()};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (std::string& a : all) {
                argv.push_back(a.data());
            }
            argv.push_back(nullptr);
            ::execv(PANTRIO_PLAYER, argv.data());
            ::_exit(127);
        }
        Outcome outcome;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                break;
            }
            if (std::chrono::steady_clock::now() > limit || (until && until())) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        outcome.out = readAll(dir_ / "out");
        outcome.err = readAll(dir_ / "err");
        return outcome;
    }

    fs::path dir_;
};

TEST_F(PlayerCommandLineTest, WithoutADisplayItSaysSoAndExitsThreeInsteadOfRunningUnseen) {
    // SDL may try ALSA for the sound first: its complaints must not reach the terminal.
    const Outcome o = run({"--title-card", "0"}, {"SDL_AUDIODRIVER"}, 20);
    EXPECT_EQ(o.code, 3) << o.err;
    EXPECT_NE(o.err.find("no display to open a window on"), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find("ALSA lib"), std::string::npos) << "ALSA's noise reached standard error:\n" << o.err;

    // A display that does not answer: SDL falls back to its offscreen driver, which is refused.
    const Outcome gone = run({"--title-card", "0"}, {"DISPLAY=:97531"}, 20);
    EXPECT_EQ(gone.code, 3) << gone.err;
    EXPECT_NE(gone.err.find("no display to open a window on (SDL fell back to its offscreen driver"),
              std::string::npos)
        << gone.err;
}

TEST_F(PlayerCommandLineTest, BadArgumentsGiveAClearLineAHintAndExitTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"--frobnicate"},
        {"--size", "99999999999999999999x768"},
        {"--size", "-5x-5"},
        {"--title-card", "nan"},
        {"--title-card", "1e308"},
        {"--seed", "1e99"},
        {"--clock", "9223372036854775807"},
        {"--scene", "kitchen"},
        {"--scene", "checkout 3"},
        {"--trace"},
        {"--look", "plain"},
        {"--look", "child", "--assets", "/tmp"},
    };
    for (const auto& args : cases) {
        const Outcome o = run(args, {}, 10);
        SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
        EXPECT_EQ(o.code, 2) << o.err;
        EXPECT_EQ(o.err.rfind("pantrio: ", 0), 0u) << o.err;
        EXPECT_NE(o.err.find("pantrio --help"), std::string::npos) << o.err;
        EXPECT_EQ(o.err.find("--title-card S"), std::string::npos) << "a hint, not the whole usage";
    }
}

TEST_F(PlayerCommandLineTest, FilesItCannotWriteExitOneBeforeAnyWindow) {
    for (const char* option : {"--trace", "--record"}) {
        const Outcome o = run({option, (dir_ / "no" / "such" / "dir" / "file").string()}, {}, 10);
        EXPECT_EQ(o.code, 1) << option << ": " << o.err;
        EXPECT_NE(o.err.find("cannot write"), std::string::npos) << o.err;
    }
    const Outcome script = run({"--script", (dir_ / "missing.script").string()}, {}, 10);
    EXPECT_EQ(script.code, 1) << script.err;
}

// As in the simulator: a script or a pack it cannot use stops the player before any window, rather
// than leaving a window that plays nothing or shows nothing.
TEST_F(PlayerCommandLineTest, AScriptOrPackItCannotUseExitsOneBeforeAnyWindow) {
    fs::create_directories(dir_ / "folder");
    std::ofstream(dir_ / "a-file") << "x";
    const struct {
        const char* what;
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {"a script that is a folder", {"--script", (dir_ / "folder").string()}, "it is a folder"},
        {"a pack that is not there", {"--assets", (dir_ / "nothing").string()}, "does not exist"},
        {"a pack that is a file", {"--assets", (dir_ / "a-file").string()}, "is not a folder"},
        {"a folder that is not a pack", {"--assets", (dir_ / "folder").string()}, "is not an asset pack"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With a display it would open its window; without one, exit 3 would hide the problem.
        const Outcome o = run(c.args, {"SDL_VIDEODRIVER=offscreen"}, 10);
        EXPECT_EQ(o.code, 1) << o.err;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    }
}

TEST_F(PlayerCommandLineTest, AScreenshotThatCannotBeSavedEndsTheScriptWithExitOne) {
    std::ofstream(dir_ / "file") << "not a folder";
    std::ofstream(dir_ / "shot.script")
        << "wait 0.2\nscreenshot " << (dir_ / "file" / "shot.png").string() << "\nwait 30\n";
    const Outcome o = run({"--software", "--title-card", "0", "--script", (dir_ / "shot.script").string()},
                          {"SDL_VIDEODRIVER=offscreen"}, 20);
    EXPECT_EQ(o.code, 1) << o.err;
    EXPECT_NE(o.err.find("line 2: screenshot"), std::string::npos) << o.err;
}

TEST_F(PlayerCommandLineTest, ATraceOrRecordingThatFailsOnTheWayIsSaidWithExitOne) {
    std::ofstream(dir_ / "short.script") << "wait 0.5\nwindow close\nkey return\nwait 1\n";
    for (const char* option : {"--trace", "--record"}) {
        const Outcome o = run({"--software", "--title-card", "0", "--script",
                               (dir_ / "short.script").string(), option, "/dev/full"},
                              {"SDL_VIDEODRIVER=offscreen"}, 20);
        EXPECT_EQ(o.code, 1) << option << ": " << o.err;
        EXPECT_NE(o.err.find("'/dev/full' failed"), std::string::npos) << o.err;
    }
}

TEST_F(PlayerCommandLineTest, SaysItsVersionAndTheCommitItWasBuiltFrom) {
    const Outcome o = run({"--version"}, {}, 10);
    EXPECT_EQ(o.code, 0);
    EXPECT_TRUE(
        std::regex_match(o.out, std::regex(R"(pantrio [0-9.]+ \(commit ([0-9a-f]{12}\+?|unknown)\)\n)")))
        << o.out;
}

TEST_F(PlayerCommandLineTest, TheTraceIsOnDiskAsTheGamePlaysAndTheEndOfTheScriptIsSaid) {
    std::ofstream(dir_ / "short.script") << "wait 0.5\n";
    const fs::path trace = dir_ / "trace.jsonl";
    const Outcome o = run({"--software", "--title-card", "0", "--seed", "1", "--clock", "1700000000",
                           "--script", (dir_ / "short.script").string(), "--trace", trace.string()},
                          {"SDL_VIDEODRIVER=offscreen"}, 30, [&] {
                              return readAll(trace).find(R"("ev":"scene")") != std::string::npos &&
                                     readAll(dir_ / "err").find("the script has ended") != std::string::npos;
                          });
    // Killed while it played: what the trace holds was written as it happened.
    EXPECT_EQ(o.code, -1) << "the player left by itself: " << o.err;
    EXPECT_NE(readAll(trace).find(R"("ev":"scene","op":"run","layer":"TQMainLayer")"), std::string::npos)
        << readAll(trace);
    EXPECT_NE(o.err.find("the script has ended"), std::string::npos) << o.err;
}

// The child's look is the built pack of that look: the game finds every picture in it.
TEST_F(PlayerCommandLineTest, TheChildsLookPlaysFromItsOwnPackWithNothingMissing) {
    std::ofstream(dir_ / "short.script") << "wait 0.5\n";
    const fs::path trace = dir_ / "trace.jsonl";
    const Outcome o = run({"--software", "--title-card", "0", "--look", "child", "--script",
                           (dir_ / "short.script").string(), "--trace", trace.string()},
                          {"SDL_VIDEODRIVER=offscreen"}, 30, [&] {
                              return readAll(dir_ / "err").find("the script has ended") != std::string::npos;
                          });
    EXPECT_EQ(o.code, -1) << "the player left by itself: " << o.err;
    EXPECT_NE(readAll(trace).find(R"("ev":"scene","op":"run","layer":"TQMainLayer")"), std::string::npos)
        << readAll(trace);
    EXPECT_EQ(readAll(trace).find(R"("ev":"missing")"), std::string::npos) << readAll(trace);
}

// --verbose names every sound that starts as the simulator's --verbose does: the menu's music.
TEST_F(PlayerCommandLineTest, VerboseNamesTheSoundsThatStart) {
    std::ofstream(dir_ / "short.script") << "wait 0.5\n";
    const Outcome o = run({"--software", "--title-card", "0", "--seed", "1", "--clock", "1700000000",
                           "--verbose", "--script", (dir_ / "short.script").string()},
                          {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"}, 30, [&] {
                              return readAll(dir_ / "err").find("the script has ended") != std::string::npos;
                          });
    EXPECT_TRUE(std::regex_search(
        o.err, std::regex(R"(\npantrio: sound [0-9]+\.[0-9]{3} s music homebackmusic\.mp3\n)")))
        << o.err;
}

// The first column of a docs table that follows `heading` ("| `--size WxH` | ..." gives "--size WxH").
std::set<std::string> docsColumn(const std::string& docs, const std::string& heading) {
    std::set<std::string> out;
    std::istringstream in(docs.substr(docs.find(heading)));
    std::string line;
    std::getline(in, line);
    bool inTable = false;
    while (std::getline(in, line)) {
        if (line.rfind("|", 0) != 0) {
            if (inTable) {
                break;
            }
            continue;
        }
        inTable = true;
        if (line.rfind("| ", 0) != 0) {
            continue;  // the line under the heads
        }
        const std::string cell = line.substr(2, line.find(" |", 2) - 2);
        if (cell.size() > 2 && cell.front() == '`' && cell.back() == '`') {
            std::string text = cell.substr(1, cell.size() - 2);
            for (std::size_t at; (at = text.find("\\|")) != std::string::npos;) {
                text.replace(at, 2, "|");
            }
            out.insert(text);
        }
    }
    return out;
}

// The left column of a block of --help after `heading` (two spaces, the name, two spaces or more).
std::set<std::string> helpColumn(const std::string& help, const std::string& heading) {
    std::set<std::string> out;
    std::istringstream in(help.substr(help.find(heading)));
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line) && !line.empty()) {
        if (line.rfind("  ", 0) != 0 || line[2] == ' ') {
            continue;  // a continued description
        }
        const auto end = line.find("  ", 2);
        out.insert(line.substr(2, end - 2));
    }
    return out;
}

TEST_F(PlayerCommandLineTest, TheDocsListEveryOptionAndKeyOfTheHelp) {
    const Outcome help = run({"--help"}, {}, 10);
    ASSERT_EQ(help.code, 0);
    const std::string docs = readAll(fs::path(PANTRIO_SOURCE_DIR) / "docs" / "player.md");
    ASSERT_FALSE(docs.empty());
    const std::set<std::string> options = helpColumn(help.out, "Options:");
    const std::set<std::string> keys = helpColumn(help.out, "Keys:");
    EXPECT_GT(options.size(), 10u);
    EXPECT_GT(keys.size(), 10u);
    EXPECT_EQ(docsColumn(docs, "## Options"), options);
    EXPECT_EQ(docsColumn(docs, "## Keys"), keys);
}

}  // namespace
