#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pantrio::sim {

// What the command line of pantrio-sim chooses. Unset optionals take their defaults at boot (a seed
// and a clock from the real time, a fresh temporary writable folder, the built asset pack).
struct Options {
    std::string scriptFile;  // empty: standard input
    std::string traceFile;   // empty: standard output
    std::optional<std::uint32_t> seed;
    std::optional<std::int64_t> clock;  // seconds since 1970 at boot
    int surfaceWidth = 1280;            // pixels
    int surfaceHeight = 768;
    float dotsPerInch = 160;  // the screen metrics: what a finger's distance is in inches
    float screenScale = 1;
    std::string assetsDir;    // empty: the built pack
    std::string writableDir;  // empty: a fresh temporary folder, removed at the end
    bool network = false;     // what the host answers to the game's network check
    std::string goodsUrl;     // empty: the game's own address
    bool autoMovieEnd = true;
    bool verbose = false;  // echo the game's log lines to standard error
    // Run the scene checks after every frame (--check); a broken rule ends the run with exit 3.
    bool checks = false;
    double monkeyMinutes = 0;    // --monkey: play this many simulated minutes of random input
    std::string reproducerFile;  // --reproducer: where the monkey writes a failing script
};

struct OptionsResult {
    Options options;
    bool help = false;  // --help was asked: print the usage, exit 0
    std::string error;  // non-empty: the command line is wrong
};

// Parses the arguments after the program name. Every option takes its value as the next argument.
[[nodiscard]] OptionsResult parseOptions(const std::vector<std::string>& args);

// The usage text printed with --help and after a wrong command line.
[[nodiscard]] std::string usage();

}  // namespace pantrio::sim
