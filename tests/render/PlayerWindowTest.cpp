// The desktop player in a real X window (a private Xvfb server): it starts, shows the main menu,
// takes the back key and clicks, and quits cleanly through its exit dialog.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef PANTRIO_PLAYER
#define PANTRIO_PLAYER ""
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

std::string findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "/usr/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const fs::path candidate = fs::path(dir) / program;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    return {};
}

void appendOption(const char* variable, const std::string& option) {
    const char* now = std::getenv(variable);
    const std::string value = now != nullptr && *now != '\0' ? std::string(now) + ":" + option : option;
    ::setenv(variable, value.c_str(), 1);
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits for a child for at most `seconds`; kills it when it takes longer. Returns its exit status
// (-1 when it had to be killed or did not exit normally).
int waitFor(pid_t pid, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

class PlayerWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string xvfb = findOnPath("Xvfb");
        if (xvfb.empty()) {
            GTEST_SKIP() << "Xvfb is not installed (scripts/deps installs it): the window test is skipped";
        }
        dir_ = fs::temp_directory_path() / ("pantrio-player-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "writable");

        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        xvfb_ = ::fork();
        ASSERT_GE(xvfb_, 0);
        if (xvfb_ == 0) {
            ::dup2(fds[1], 3);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 2);
            // A white root window, and the screen's memory in a file (dir_/Xvfb_screen0) that a
            // test can read: what the X server shows, whatever SDL believes of its window.
            ::execl(xvfb.c_str(), "Xvfb", "-displayfd", "3", "-screen", "0", "1280x768x24", "-nolisten",
                    "tcp", "-wr", "-fbdir", dir_.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // Xvfb writes the display number it picked once it is ready for clients.
        pollfd ready{fds[0], POLLIN, 0};
        std::string number;
        while (::poll(&ready, 1, 15000) > 0) {
            char c = 0;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') {
                break;
            }
            number += c;
        }
        ::close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        display_ = ":" + number;
    }

    void TearDown() override {
        if (xvfb_ > 0) {
            ::kill(xvfb_, SIGTERM);
            ::waitpid(xvfb_, nullptr, 0);
        }
        if (!dir_.empty()) {
            fs::remove_all(dir_);
        }
    }

    // Runs the player on the private display with a script and options of its own (after the
    // defaults, so they win); returns its exit status.
    int play(const std::string& script, std::vector<std::string> options = {}) {
        return waitFor(start(script, std::move(options)), 90);
    }

    // Starts the player as `play` does; returns its process id.
    pid_t start(const std::string& script, std::vector<std::string> options = {}) {
        std::ofstream(dir_ / "script.txt") << script;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("DISPLAY", display_.c_str(), 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            if (*PANTRIO_KEEP_LOADED != '\0') {
                appendOption("LSAN_OPTIONS", std::string("suppressions=") + PANTRIO_LSAN_SUPPRESSIONS);
                // The preloaded library comes before the sanitizer runtime, which is fine here.
                appendOption("ASAN_OPTIONS", "verify_asan_link_order=0");
                ::setenv("LD_PRELOAD", PANTRIO_KEEP_LOADED, 1);
            }
            const int out = ::open((dir_ / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            const std::string scriptFile = (dir_ / "script.txt").string();
            const std::string trace = (dir_ / "trace.jsonl").string();
            const std::string writable = (dir_ / "writable").string();
            std::vector<std::string> args = {"pantrio",  "--title-card", "0",          "--seed", "1",
                                             "--clock",  "1700000000",   "--writable", writable, "--script",
                                             scriptFile, "--trace",      trace};
            args.insert(args.end(), options.begin(), options.end());
            std::vector<char*> argv;
            for (std::string& arg : args) {
                argv.push_back(arg.data());
            }
            argv.push_back(nullptr);
            ::execv(PANTRIO_PLAYER, argv.data());
            ::_exit(127);
        }
        return pid;
    }

    // The colour at a window pixel of a screenshot.
    static SDL_Color pixelOf(const fs::path& png, int x, int y) {
        SDL_Surface* loaded = IMG_Load(png.c_str());
        if (loaded == nullptr) {
            return {0, 0, 0, 0};
        }
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        const SDL_Color c{p[0], p[1], p[2], p[3]};
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(loaded);
        return c;
    }

    fs::path dir_;
    pid_t xvfb_ = -1;
    std::string display_;
};

// How many different colours a picture has (a drawn scene has many, an empty frame one).
int colourCount(const fs::path& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (loaded == nullptr) {
        return 0;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    std::set<Uint32> colours;
    for (int y = 0; y < rgba->h; y += 4) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch);
        for (int x = 0; x < rgba->w; x += 4) {
            colours.insert(row[x]);
        }
    }
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    return static_cast<int>(colours.size());
}

TEST_F(PlayerWindowTest, ShowsTheMainMenuTakesInputAndQuitsThroughTheExitDialog) {
    // Design points equal window pixels here (1280 x 768), with y up; the exit dialog's buttons sit
    // at window (500, 414) "Leave" and (780, 414) "Keep playing"; the menu's big button at (690, 350).
    const int code = play(R"(wait 1
screenshot )" + (dir_ / "menu.png").string() +
                          R"(
back
wait 0.3
screenshot )" + (dir_ / "dialog.png").string() +
                          R"(
tap 780 354
wait 0.3
app background
wait 0.1
app foreground
wait 0.3
app context-lost
wait 0.3
screenshot )" + (dir_ / "reset.png").string() +
                          R"(
tap 690 350
wait 2
window close
wait 0.3
tap 500 354
wait 2
)");
    ASSERT_EQ(code, 0) << readAll(dir_ / "stdout.txt");

    const std::string trace = readAll(dir_ / "trace.jsonl");
    const std::string out = readAll(dir_ / "stdout.txt");
    EXPECT_NE(trace.find(R"("ev":"scene","op":"run","layer":"TQMainLayer")"), std::string::npos) << trace;
    EXPECT_GT(colourCount(dir_ / "menu.png"), 20) << "the menu was not drawn in the window";
    // The back key reached the main menu, which asked the host for its exit dialog...
    EXPECT_NE(trace.find(R"("method":"sendMSG_ColoseAPPDialog")"), std::string::npos) << trace;
    EXPECT_NE(out.find("leave the game?"), std::string::npos) << out;
    // ...which showed in the window over the menu.
    const SDL_Color panel = pixelOf(dir_ / "dialog.png", 640, 300);
    EXPECT_EQ((std::vector<int>{panel.r, panel.g, panel.b}), (std::vector<int>{255, 248, 230}));
    // Going to the background and back paused and resumed the menu's music.
    const auto paused = trace.find(R"("ev":"music","op":"pause")");
    EXPECT_NE(paused, std::string::npos) << trace;
    EXPECT_NE(trace.find(R"("ev":"music","op":"resume")", paused), std::string::npos) << trace;
    // After a lost device the menu's pictures came back.
    EXPECT_GT(colourCount(dir_ / "reset.png"), 20) << "nothing drawn after the render device reset";
    // "Keep playing" kept it going, and the click on the big button went into the store.
    EXPECT_NE(trace.find(R"("ev":"scene","op":"replace","layer":"TQStartLionLayer")"), std::string::npos)
        << trace;
    // Closing the window asked again and "Leave" ended the game.
    EXPECT_NE(out.find("leaving"), std::string::npos) << out;
    EXPECT_LT(out.find("leave the game?"), out.rfind("leave the game?")) << out;
}

// A signal is the system or a terminal asking: it ends the player at once, with no exit dialog
// (the window's close button still asks, above).
TEST_F(PlayerWindowTest, AStopSignalEndsThePlayerAtOnceWithExitZero) {
    for (const int stop : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(stop));
        fs::remove(dir_ / "trace.jsonl");
        const pid_t pid = start("wait 60\n");
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (readAll(dir_ / "trace.jsonl").find(R"("layer":"TQMainLayer")") == std::string::npos &&
               std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_NE(readAll(dir_ / "trace.jsonl").find(R"("layer":"TQMainLayer")"), std::string::npos)
            << "the main menu never ran";
        ::kill(pid, stop);
        // A second; in a sanitizer build the leak check at exit comes on top, and on a loaded
        // machine it alone may take longer.
        const double budget = *PANTRIO_KEEP_LOADED != '\0' ? 10.0 : 1.0;
        EXPECT_EQ(waitFor(pid, budget), 0) << readAll(dir_ / "stdout.txt");
        EXPECT_EQ(readAll(dir_ / "stdout.txt").find("leave the game?"), std::string::npos)
            << "a signal opened the exit dialog";
    }
}

TEST_F(PlayerWindowTest, DrawsInSoftwareInASmallWindowAfterTheTitleCard) {
    // Half size: a click at design point (690, 350) lands on window pixel (345, 209).
    const int code = play(R"(wait 0.5
screenshot )" + (dir_ / "title.png").string() +
                              R"(
wait 1.5
screenshot )" + (dir_ / "menu.png").string() +
                              R"(
tap 690 350
wait 2
window close
wait 0.2
key return
wait 1
)",
                          {"--software", "--size", "640x384", "--title-card", "1"});
    ASSERT_EQ(code, 0) << readAll(dir_ / "stdout.txt");

    const std::string trace = readAll(dir_ / "trace.jsonl");
    const std::string out = readAll(dir_ / "stdout.txt");
    EXPECT_NE(out.find("640x384 pixels, drawing with software"), std::string::npos) << out;
    // The title card stood for the opening video, then the menu ran.
    const SDL_Color card = pixelOf(dir_ / "title.png", 10, 10);
    EXPECT_EQ((std::vector<int>{card.r, card.g, card.b}), (std::vector<int>{252, 204, 80}));
    EXPECT_GT(colourCount(dir_ / "menu.png"), 20);
    const auto menu = trace.find(R"("ev":"scene","op":"run","layer":"TQMainLayer")");
    ASSERT_NE(menu, std::string::npos) << trace;
    EXPECT_NE(trace.find(R"("ev":"scene","op":"replace","layer":"TQStartLionLayer")", menu),
              std::string::npos)
        << trace;
    EXPECT_NE(out.find("leaving"), std::string::npos) << out;
}

// The size of a screenshot, which is the window's drawable size.
std::pair<int, int> pictureSize(const fs::path& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (loaded == nullptr) {
        return {0, 0};
    }
    const std::pair<int, int> size{loaded->w, loaded->h};
    SDL_FreeSurface(loaded);
    return size;
}

// A pixel of what the X server shows, as 0xRRGGBB, read from the screen's memory that Xvfb keeps in
// an XWD file (big-endian header; then the colour map; then the rows). -1 when it cannot be read.
long screenPixel(const fs::path& screen, unsigned long x, unsigned long y) {
    std::ifstream in(screen, std::ios::binary);
    unsigned char head[100] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) {
        return -1;
    }
    auto field = [&](std::ptrdiff_t i) {
        const unsigned char* f = head + 4 * i;
        return (static_cast<unsigned long>(f[0]) << 24) | (f[1] << 16) | (f[2] << 8) | f[3];
    };
    const unsigned long headerSize = field(0);
    const unsigned long bitsPerPixel = field(11);
    const unsigned long bytesPerLine = field(12);
    const unsigned long colours = field(19);
    if (bitsPerPixel != 32) {
        return -1;
    }
    in.seekg(static_cast<std::streamoff>(headerSize + colours * 12 + y * bytesPerLine + x * 4));
    unsigned char p[4] = {};
    if (!in.read(reinterpret_cast<char*>(p), 4)) {
        return -1;
    }
    return field(7) == 0 ? (p[2] << 16) | (p[1] << 8) | p[0] : (p[1] << 16) | (p[2] << 8) | p[3];
}

bool appears(const fs::path& file, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!fs::exists(file)) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Xvfb runs no window manager, as a bare X server or a kiosk does not: F11 still fills the screen
// (the picture letterboxed in it) and gives the window back its size. What counts is what the screen
// shows: SDL's own fullscreen takes itself for done there while the window never grows.
TEST_F(PlayerWindowTest, F11FillsTheScreenWithoutAWindowManagerAndComesBack) {
    const fs::path full = dir_ / "full.png";
    const fs::path back = dir_ / "back.png";
    // Each screenshot marks a moment at which the test reads the screen; the waits after them keep
    // the window as it is meanwhile.
    const pid_t player = start("wait 0.5\nkey f11\nwait 0.5\nscreenshot " + full.string() +
                                   "\nwait 8\nkey f11\nwait 0.5\nscreenshot " + back.string() +
                                   "\nwait 8\nwindow close\nwait 0.2\nkey return\nwait 1\n",
                               {"--size", "640x384", "--software"});
    const fs::path screen = dir_ / "Xvfb_screen0";
    constexpr long kRoot = 0xFFFFFF;  // the white root window, where no window is
    const std::pair<unsigned long, unsigned long> corners[] = {{2, 2}, {1277, 765}};
    ASSERT_TRUE(appears(full, 60));
    for (const auto& [x, y] : corners) {
        EXPECT_NE(screenPixel(screen, x, y), kRoot) << "fullscreen leaves the screen at " << x << "," << y;
    }
    ASSERT_TRUE(appears(back, 60));
    for (const auto& [x, y] : corners) {
        EXPECT_EQ(screenPixel(screen, x, y), kRoot) << "the window stays over " << x << "," << y;
    }
    ASSERT_EQ(waitFor(player, 60), 0) << readAll(dir_ / "stdout.txt");
    EXPECT_EQ(pictureSize(full), std::make_pair(1280, 768));
    EXPECT_EQ(pictureSize(back), std::make_pair(640, 384));
}

}  // namespace
