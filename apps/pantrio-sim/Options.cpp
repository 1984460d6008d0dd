/*
 * Turns the program's argument words into an Options value. parseOptions passes one table to
 * parseOptionTable, which looks up each word by exact name and calls that row's setter; the first
 * non-empty error text stops the reading. Fields no argument touches keep the defaults set in
 * Options. The usage text is written by hand beside the table, not built from it, so a change to
 * an option has to be made in both places.
 */
#include "apps/pantrio-sim/Options.h"

#include <array>
#include <string_view>

#include "apps/pantrio-sim/Numbers.h"
#include "apps/pantrio-sim/OptionTable.h"

namespace pantrio::sim {
namespace {

using Row = OptionRow<Options>;

// Simulated minutes, more than 0 and at most a year of play.
std::string readMinutes(const std::string& value, std::string_view option, double& minutes) {
    const auto n = parseNumber(value);
    // The missing value is tested first because the comparisons dereference it. 525600 is 365 * 24
    // * 60 and is itself accepted, as is 0.5; 0 is refused, so a stored value always differs from
    // the field's default of 0. On refusal the field is left alone.
    if (!n || *n <= 0 || *n > 525600) {
        return std::string(option) + " wants simulated minutes (more than 0, at most 525600), not '" + value +
               "'";
    }
    minutes = *n;
    return {};
}

// The lambdas capture nothing, which lets them convert to the plain function pointer in a row. A
// row marked true takes the next argument whatever it looks like: "--trace --check" hands
// "--check" to the trace row and switches no checks on. Names must stay unique, since the lookup
// keeps the last match.
constexpr std::array kOptions = {
    Row{"--script", true,
        [](Options& o, const std::string& v) { return readText(v, "--script", o.scriptFile); }},
    Row{"--trace", true,
        [](Options& o, const std::string& v) { return readText(v, "--trace", o.traceFile); }},
    Row{"--seed", true, [](Options& o, const std::string& v) { return readSeed(v, o.seed); }},
    Row{"--clock", true, [](Options& o, const std::string& v) { return readClock(v, o.clock); }},
    Row{"--surface", true,
        [](Options& o, const std::string& v) {
            return readSize(v, "--surface", 1, o.surfaceWidth, o.surfaceHeight);
        }},
    Row{"--screen-metrics", true,
        [](Options& o, const std::string& v) {
            // Both targets are floats, so swapping them would still compile: dots per inch comes
            // first, then the scale.
            return readScreenMetrics(v, "--screen-metrics", o.dotsPerInch, o.screenScale);
        }},
    Row{"--assets", true,
        [](Options& o, const std::string& v) { return readText(v, "--assets", o.assetsDir); }},
    Row{"--writable", true,
        [](Options& o, const std::string& v) { return readText(v, "--writable", o.writableDir); }},
    Row{"--network", true, [](Options& o, const std::string& v) { return readNetwork(v, o.network); }},
    Row{"--goods-url", true,
        [](Options& o, const std::string& v) { return readText(v, "--goods-url", o.goodsUrl); }},
    Row{"--no-auto-movie-end", false,
        [](Options& o, const std::string&) {
            // A flag row gets an empty value and ignores it; the empty string it returns means
            // success to the table reader.
            o.autoMovieEnd = false;
            return std::string();
        }},
    Row{"--monkey", true,
        [](Options& o, const std::string& v) { return readMinutes(v, "--monkey", o.monkeyMinutes); }},
    Row{"--reproducer", true,
        [](Options& o, const std::string& v) { return readText(v, "--reproducer", o.reproducerFile); }},
    Row{"--check", false,
        [](Options& o, const std::string&) {
            o.checks = true;
            return std::string();
        }},
    Row{"--verbose", false,
        [](Options& o, const std::string&) {
            o.verbose = true;
            return std::string();
        }},
};

}  // namespace

// Setters write as the words are read, so after an error the result still holds whatever came
// before the wrong word; look at the error before using the options. Asking for help does not stop
// the reading either: "--help --bogus" gives both help and an error. A repeated option runs its
// setter again, so the later good value wins.
OptionsResult parseOptions(const std::vector<std::string>& args) {
    OptionsResult result;
    result.error = parseOptionTable(kOptions, args, result.options, result.help);
    return result;
}

std::string usage() {
    // A raw string prints its line breaks and columns exactly as typed. The defaults quoted in it,
    // such as 1280x768 and 160,1, repeat the initial values in Options and must follow them.
    return R"(usage: pantrio-sim [options]
Boots the game headless like the Android host, runs a script with a virtual clock and writes a trace.

  --script FILE          the script to run (default: standard input)
  --trace FILE           where the trace goes (default: standard output)
  --seed N               seed of the uniform random source (default: from the time)
  --clock EPOCH          wall clock at boot, seconds since 1970; advances with simulated time
                         (default: now)
  --surface WxH          surface size in pixels (default: 1280x768)
  --screen-metrics DPI[,SCALE]
                         the screen's dots per inch and pixels per design point (default: 160,1)
  --assets DIR           the asset pack (default: the built pack)
  --writable DIR         the writable folder (default: a fresh temporary folder, removed at the end)
  --network on|off       what the host answers to the network check (default: off)
  --goods-url URL        address of the goods-list service
  --no-auto-movie-end    do not report the end of the opening video by itself
  --verbose              also write the game's log lines and every sound that starts to
                         standard error
  --version              say the version and the commit it was built from, and leave
  --check                check the game's rules after every frame; a broken one exits with 3
                         (the trace and screenshots are as without it)
  --monkey MINUTES       play MINUTES simulated minutes of random input chosen by --seed, with
                         --check; on a fault exit 3 and write the shortest failing script
  --reproducer FILE      where --monkey writes that script (default: monkey-seed-N.script)
  --help                 this text

Exit codes: 0 the script ran, 1 a file could not be read or written, 2 a wrong command line or a
malformed script line, 3 a fault found by --check or --monkey. The script language is described in docs/simulator.md.
)";
}

}  // namespace pantrio::sim
