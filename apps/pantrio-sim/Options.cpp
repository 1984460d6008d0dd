#include "apps/pantrio-sim/Options.h"

#include <array>
#include <cstddef>
#include <limits>
#include <string_view>

#include "apps/pantrio-sim/Numbers.h"

namespace pantrio::sim {
namespace {

// Reads one option's value into the options; returns an error text, empty when the value is good.
using Setter = std::string (*)(Options&, const std::string&);

struct OptionRow {
    std::string_view name;
    bool takesValue;
    Setter set;
};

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

std::string setSurface(Options& o, const std::string& v) {
    constexpr long long kLargest = 16384;
    const auto x = v.find('x');
    const auto w = x == std::string::npos ? std::nullopt : parseInteger(std::string_view(v).substr(0, x));
    const auto h = x == std::string::npos ? std::nullopt : parseInteger(std::string_view(v).substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > kLargest || *h > kLargest) {
        return "--surface wants WIDTHxHEIGHT in pixels (1 to 16384 each), not '" + v + "'";
    }
    o.surfaceWidth = static_cast<int>(*w);
    o.surfaceHeight = static_cast<int>(*h);
    return {};
}

std::string setNetwork(Options& o, const std::string& v) {
    if (v != "on" && v != "off") {
        return "--network wants on or off, not '" + v + "'";
    }
    o.network = v == "on";
    return {};
}

std::string setNonEmpty(std::string& field, const char* name, const std::string& v) {
    if (v.empty()) {
        return std::string(name) + " wants a value";
    }
    field = v;
    return {};
}

constexpr std::array kOptions = {
    OptionRow{"--script", true,
              [](Options& o, const std::string& v) { return setNonEmpty(o.scriptFile, "--script", v); }},
    OptionRow{"--trace", true,
              [](Options& o, const std::string& v) { return setNonEmpty(o.traceFile, "--trace", v); }},
    OptionRow{"--seed", true, setSeed},
    OptionRow{"--clock", true, setClock},
    OptionRow{"--surface", true, setSurface},
    OptionRow{"--assets", true,
              [](Options& o, const std::string& v) { return setNonEmpty(o.assetsDir, "--assets", v); }},
    OptionRow{"--writable", true,
              [](Options& o, const std::string& v) { return setNonEmpty(o.writableDir, "--writable", v); }},
    OptionRow{"--network", true, setNetwork},
    OptionRow{"--goods-url", true,
              [](Options& o, const std::string& v) { return setNonEmpty(o.goodsUrl, "--goods-url", v); }},
    OptionRow{"--no-auto-movie-end", false,
              [](Options& o, const std::string&) {
                  o.autoMovieEnd = false;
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
    return R"(usage: pantrio-sim [options]
Boots the game headless like the Android host, runs a script with a virtual clock and writes a trace.

  --script FILE          the script to run (default: standard input)
  --trace FILE           where the trace goes (default: standard output)
  --seed N               seed of the uniform random source (default: from the time)
  --clock EPOCH          wall clock at boot, seconds since 1970; advances with simulated time
                         (default: now)
  --surface WxH          surface size in pixels (default: 1280x768)
  --assets DIR           the asset pack (default: the built pack)
  --writable DIR         the writable folder (default: a fresh temporary folder, removed at the end)
  --network on|off       what the host answers to the network check (default: off)
  --goods-url URL        address of the goods-list service
  --no-auto-movie-end    do not report the end of the opening video by itself
  --verbose              also write the game's log lines to standard error
  --help                 this text

Exit codes: 0 the script ran, 1 a file could not be read or written, 2 a wrong command line or a
malformed script line. The script language is described in docs/simulator.md.
)";
}

}  // namespace pantrio::sim
