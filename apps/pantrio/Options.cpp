#include "apps/pantrio/Options.h"

#include <array>
#include <limits>
#include <string_view>

#include "apps/pantrio-sim/Numbers.h"

namespace pantrio::player {
namespace {

using sim::parseInteger;
using sim::parseNumber;
using Setter = std::string (*)(Options&, const std::string&);

struct OptionRow {
    std::string_view name;
    bool takesValue;
    Setter set;
};

std::string setSize(Options& o, const std::string& v) {
    constexpr long long kLargest = 16384;
    const auto x = v.find('x');
    const auto w = x == std::string::npos ? std::nullopt : parseInteger(std::string_view(v).substr(0, x));
    const auto h = x == std::string::npos ? std::nullopt : parseInteger(std::string_view(v).substr(x + 1));
    if (!w || !h || *w < 64 || *h < 64 || *w > kLargest || *h > kLargest) {
        return "--size wants WIDTHxHEIGHT (64 to 16384 each), not '" + v + "'";
    }
    o.width = static_cast<int>(*w);
    o.height = static_cast<int>(*h);
    return {};
}

std::string setSeed(Options& o, const std::string& v) {
    const auto n = parseInteger(v);
    if (!n || *n < 0 || *n > std::numeric_limits<std::uint32_t>::max()) {
        return "--seed wants a whole number from 0 to 4294967295, not '" + v + "'";
    }
    o.seed = static_cast<std::uint32_t>(*n);
    return {};
}

std::string setClock(Options& o, const std::string& v) {
    const auto n = parseInteger(v);
    if (!n || *n < 0) {
        return "--clock wants seconds since 1970 (a whole number, 0 or more), not '" + v + "'";
    }
    o.clock = *n;
    return {};
}

std::string setNetwork(Options& o, const std::string& v) {
    if (v != "on" && v != "off") {
        return "--network wants on or off, not '" + v + "'";
    }
    o.network = v == "on";
    return {};
}

std::string setTitleCard(Options& o, const std::string& v) {
    const auto n = parseNumber(v);
    if (!n || *n < 0 || *n > 60) {
        return "--title-card wants seconds from 0 to 60, not '" + v + "'";
    }
    o.titleCard = *n;
    return {};
}

std::string setText(std::string& field, std::string_view name, const std::string& v) {
    if (v.empty()) {
        return std::string(name) + " wants a value";
    }
    field = v;
    return {};
}

constexpr std::array kOptions = {
    OptionRow{"--size", true, setSize},
    OptionRow{"--seed", true, setSeed},
    OptionRow{"--clock", true, setClock},
    OptionRow{"--writable", true,
              [](Options& o, const std::string& v) { return setText(o.writableDir, "--writable", v); }},
    OptionRow{"--network", true, setNetwork},
    OptionRow{"--goods-url", true,
              [](Options& o, const std::string& v) { return setText(o.goodsUrl, "--goods-url", v); }},
    OptionRow{"--assets", true,
              [](Options& o, const std::string& v) { return setText(o.assetsDir, "--assets", v); }},
    OptionRow{"--title-card", true, setTitleCard},
    OptionRow{"--script", true,
              [](Options& o, const std::string& v) { return setText(o.scriptFile, "--script", v); }},
    OptionRow{"--trace", true,
              [](Options& o, const std::string& v) { return setText(o.traceFile, "--trace", v); }},
    OptionRow{"--software", false,
              [](Options& o, const std::string&) {
                  o.software = true;
                  return std::string();
              }},
    OptionRow{"--verbose", false,
              [](Options& o, const std::string&) {
                  o.verbose = true;
                  return std::string();
              }},
};

}  // namespace

OptionsResult parseOptions(const std::vector<std::string>& args) {
    OptionsResult result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            result.help = true;
            continue;
        }
        const OptionRow* row = nullptr;
        for (const OptionRow& candidate : kOptions) {
            if (candidate.name == arg) {
                row = &candidate;
            }
        }
        if (row == nullptr) {
            result.error = "unknown option '" + arg + "'";
            return result;
        }
        std::string value;
        if (row->takesValue) {
            if (i + 1 == args.size()) {
                result.error = arg + " wants a value";
                return result;
            }
            value = args[++i];
        }
        result.error = row->set(result.options, value);
        if (!result.error.empty()) {
            return result;
        }
    }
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
