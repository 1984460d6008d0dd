#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pantrio::player {

// What the command line of the desktop player chooses. The world options mean what they mean to the
// simulator; unset ones take the player's defaults (a seed from the time, the real clock, a
// writable folder of the user's own that lasts between runs, the built asset pack).
struct Options {
    int width = 1280;  // window size
    int height = 768;
    std::optional<std::uint32_t> seed;
    std::optional<std::int64_t> clock;  // seconds since 1970 at start; advances with play time
    std::string writableDir;
    bool network = false;
    std::string goodsUrl;
    std::string assetsDir;
    bool childLook = false;      // the built pack in the child's look (no maker's labels)
    double titleCard = 1.5;      // seconds the title card stands for the opening video (0: none)
    std::string scriptFile;      // input played into the window (see PlayerScript.h)
    std::string traceFile;       // where the trace goes, if anywhere
    std::string recordFile;      // the session recorded there as a simulator script
    std::string scene;           // scene-table words to go to at once ("checkout 3 5")
    bool software = false;       // draw with SDL's software renderer
    bool verbose = false;        // the game's log lines and every sound that starts on standard error
    bool captions = false;       // spoken words at the bottom of the picture
    std::string levelsInfoFile;  // the user centre's text that F7 gives the game
    bool pauseOnFocusLoss = true;
};

struct OptionsResult {
    Options options;
    bool help = false;
    bool version = false;
    std::string error;
};

[[nodiscard]] OptionsResult parseOptions(const std::vector<std::string>& args);
[[nodiscard]] std::string usage();
// One line for a wrong command line, pointing at --help.
[[nodiscard]] std::string usageHint();
// "pantrio 0.1".
[[nodiscard]] std::string versionLine();

}  // namespace pantrio::player
