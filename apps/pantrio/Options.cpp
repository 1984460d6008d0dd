#include "apps/pantrio/Options.h"

#include <array>
#include <string_view>

#include "apps/pantrio-sim/Numbers.h"
#include "apps/pantrio-sim/OptionTable.h"

namespace pantrio::player {
namespace {

using sim::parseNumber;
using sim::readClock;
using sim::readNetwork;
using sim::readSeed;
using sim::readSize;
using sim::readText;
using Row = sim::OptionRow<Options>;

std::string setTitleCard(Options& o, const std::string& v) {
    const auto n = parseNumber(v);
    if (!n || *n < 0 || *n > 60) {
        return "--title-card wants seconds from 0 to 60, not '" + v + "'";
    }
    o.titleCard = *n;
    return {};
}

constexpr std::array kOptions = {
    Row{"--size", true,
        [](Options& o, const std::string& v) { return readSize(v, "--size", 64, o.width, o.height); }},
    Row{"--seed", true, [](Options& o, const std::string& v) { return readSeed(v, o.seed); }},
    Row{"--clock", true, [](Options& o, const std::string& v) { return readClock(v, o.clock); }},
    Row{"--writable", true,
        [](Options& o, const std::string& v) { return readText(v, "--writable", o.writableDir); }},
    Row{"--network", true, [](Options& o, const std::string& v) { return readNetwork(v, o.network); }},
    Row{"--goods-url", true,
        [](Options& o, const std::string& v) { return readText(v, "--goods-url", o.goodsUrl); }},
    Row{"--assets", true,
        [](Options& o, const std::string& v) { return readText(v, "--assets", o.assetsDir); }},
    Row{"--title-card", true, setTitleCard},
    Row{"--script", true,
        [](Options& o, const std::string& v) { return readText(v, "--script", o.scriptFile); }},
    Row{"--trace", true,
        [](Options& o, const std::string& v) { return readText(v, "--trace", o.traceFile); }},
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
};

}  // namespace

OptionsResult parseOptions(const std::vector<std::string>& args) {
    OptionsResult result;
    result.error = sim::parseOptionTable(kOptions, args, result.options, result.help);
    return result;
}

std::string usage() {
    return R"(usage: pantrio [options]
Plays the game in a window: the mouse is the finger, Escape or Backspace the back key.

  --size WxH             window size (default: 1280x768)
  --seed N               seed of the uniform random source (default: from the time)
  --clock EPOCH          wall clock at start, seconds since 1970; advances with play time
                         (default: the real clock)
  --writable DIR         key-value store and icon cache (default: ~/.local/share/pantrio)
  --network on|off       what the host answers to the game's network check (default: off)
  --goods-url URL        address of the goods-list service
  --assets DIR           the asset pack (default: the built one)
  --title-card S         how long the title card stands for the opening video (default: 1.5)
  --script FILE          play simulator script lines into the window, plus "window close" and
                         "key escape|backspace|return|y|n"
  --trace FILE           write the trace there
  --software             draw with SDL's software renderer instead of OpenGL
  --verbose              also write the game's log lines to standard error
)";
}

}  // namespace pantrio::player
