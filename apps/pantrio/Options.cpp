/*
 * Turns the player's command line into an OptionsResult and holds the help, hint and version
 * texts. parseOptions looks for --version first, then hands the arguments to the shared table
 * parser, which works from kOptions: each row ties an option's name to a setter that writes into
 * Options. A setter returns an empty string on success and otherwise the message for the user, and
 * that string ends up in the result's error. Rules that join two options are checked once the
 * table has been parsed without error.
 */
#include "apps/pantrio/Options.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "apps/pantrio-sim/Numbers.h"
#include "apps/pantrio-sim/OptionTable.h"
#include "apps/pantrio/Player.h"
#include "apps/version/Version.h"

namespace pantrio::player {
namespace {

using sim::parseNumber;
using sim::readClock;
using sim::readNetwork;
using sim::readSeed;
using sim::readSize;
using sim::readText;
using Row = sim::OptionRow<Options>;

// Both ends are allowed: "0" and "60" pass, while "60.5", "-1" and text that parseNumber refuses
// give the message. The field keeps its earlier value on an error.
std::string setTitleCard(Options& o, const std::string& v) {
    const auto n = parseNumber(v);
    if (!n || *n < 0 || *n > 60) {
        return "--title-card wants seconds from 0 to 60, not '" + v + "'";
    }
    o.titleCard = *n;
    return {};
}

// The clock runs on from its start for as long as the game plays: keep it far from overflowing.
std::string setClock(Options& o, const std::string& v) {
    // The limit itself is accepted and 253402300800 is the first value refused. The message below
    // spells the number out again, so change both together.
    constexpr std::int64_t kLatest = 253402300799;  // the last second of the year 9999
    std::optional<std::int64_t> clock;
    // Reads into a local, so a refused clock never reaches the options. The dereference below
    // relies on readClock having filled it whenever its error is empty.
    if (std::string error = readClock(v, clock); !error.empty()) {
        return error;
    }
    if (*clock > kLatest) {
        return "--clock wants seconds since 1970 up to 253402300799 (the year 9999), not '" + v + "'";
    }
    o.clock = clock;
    return {};
}

std::string setLook(Options& o, const std::string& v) {
    if (v != "labelled" && v != "child") {
        return "--look wants labelled or child, not '" + v + "'";
    }
    // The check above lets just two exact words through, so anything that is not "child" here is
    // "labelled"; a third look would need more than this bool.
    o.childLook = v == "child";
    return {};
}

// The second field is true where the setter uses the text after the option and false for plain
// switches, whose setters ignore it. A new option needs a row here, a field in Options and its
// lines in usage().
constexpr std::array kOptions = {
    Row{"--size", true,
        [](Options& o, const std::string& v) { return readSize(v, "--size", 64, o.width, o.height); }},
    Row{"--seed", true, [](Options& o, const std::string& v) { return readSeed(v, o.seed); }},
    Row{"--clock", true, setClock},
    Row{"--writable", true,
        [](Options& o, const std::string& v) { return readText(v, "--writable", o.writableDir); }},
    Row{"--network", true, [](Options& o, const std::string& v) { return readNetwork(v, o.network); }},
    Row{"--goods-url", true,
        [](Options& o, const std::string& v) { return readText(v, "--goods-url", o.goodsUrl); }},
    Row{"--assets", true,
        [](Options& o, const std::string& v) { return readText(v, "--assets", o.assetsDir); }},
    Row{"--look", true, setLook},
    Row{"--title-card", true, setTitleCard},
    Row{"--script", true,
        [](Options& o, const std::string& v) { return readText(v, "--script", o.scriptFile); }},
    Row{"--trace", true,
        [](Options& o, const std::string& v) { return readText(v, "--trace", o.traceFile); }},
    Row{"--record", true,
        [](Options& o, const std::string& v) { return readText(v, "--record", o.recordFile); }},
    Row{"--levels-info", true,
        [](Options& o, const std::string& v) { return readText(v, "--levels-info", o.levelsInfoFile); }},
    Row{"--scene", true, [](Options& o, const std::string& v) { return readText(v, "--scene", o.scene); }},
    Row{"--software", false,
        [](Options& o, const std::string&) {
            o.software = true;
            return std::string();
        }},
    Row{"--verbose", false,
        [](Options& o, const std::string&) {
            o.verbose = true;
            return std::string();
        }},
    Row{"--no-pause-on-focus-loss", false,
        [](Options& o, const std::string&) {
            // The one switch that clears its field, because pausing is the default. Minimizing
            // still sends the game to the background, since the player tests that event apart from
            // this setting.
            o.pauseOnFocusLoss = false;
            return std::string();
        }},
    Row{"--captions", false,
        [](Options& o, const std::string&) {
            o.captions = true;
            return std::string();
        }},
};

}  // namespace

OptionsResult parseOptions(const std::vector<std::string>& args) {
    OptionsResult result;
    // Looked for before anything is parsed, so "--size wrong --version" reports the version and no
    // error, with the options left at their defaults.
    if (std::find(args.begin(), args.end(), "--version") != args.end()) {
        result.version = true;
        return result;
    }
    result.error = sim::parseOptionTable(kOptions, args, result.options, result.help);
    // Runs after all arguments are read, so the order of the two options does not matter, and an
    // error from the table is kept rather than replaced. "--look labelled" leaves childLook false,
    // just like the default, so only the child's look can trigger this.
    if (result.error.empty() && result.options.childLook && !result.options.assetsDir.empty()) {
        result.error = "--look chooses one of the built packs and --assets names another: give one of them";
    }
    return result;
}

std::string usageHint() {
    return "usage: pantrio [options]; pantrio --help lists them\n";
}

std::string versionLine() {
    return "pantrio " + versionText() + "\n";
}

std::string usage() {
    // The raw string is printed exactly as typed, line breaks included. Defaults such as 1280x768
    // and 1.5 are copied by hand from the initialisers in Options, so they must change together;
    // the key list is appended from keyHelp() instead.
    return R"(usage: pantrio [options]
Plays the game in a window: the mouse is the finger, Escape or Backspace the back key.

Options:
  --size WxH             window size (default: 1280x768)
  --seed N               seed of the uniform random source (default: from the time)
  --clock EPOCH          wall clock at start, seconds since 1970; advances with play time
                         (default: the real clock)
  --writable DIR         key-value store and icon cache (default: ~/.local/share/pantrio)
  --network on|off       what the host answers to the game's network check (default: off)
  --goods-url URL        address of the goods-list service
  --assets DIR           the asset pack (default: the built one)
  --look labelled|child  the built pack with the maker's labels and frame numbers, or the
                         child's look without them (default: labelled)
  --title-card S         how long the title card stands for the opening video (default: 1.5)
  --scene "NAME [ARGS]"  go straight to a scene of the game once it runs ("checkout 3 5",
                         "quiz 2"; the names are listed in docs/player.md)
  --script FILE          play simulator script lines into the window, plus "window close" and
                         "key NAME"
  --trace FILE           write the trace there, line by line
  --levels-info FILE     the user centre's levels text that F7 gives the game (one line, read
                         at each press)
  --record FILE          record the session as a simulator script that replays it
  --software             draw with SDL's software renderer instead of OpenGL
  --verbose              also write the game's log lines and every sound that starts to
                         standard error
  --no-pause-on-focus-loss
                         keep the game running when the window loses the focus (minimized,
                         it still goes to the background)
  --captions             show each spoken word at the bottom of the picture while it plays (C)
  --version              say the version and the commit it was built from, and leave
  --help                 this text

Keys:
)" + std::string(keyHelp());
}

}  // namespace pantrio::player
