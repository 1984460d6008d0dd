#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/pantrio-sim/Quoted.h"

// The command-line machinery that the simulator and the desktop player share: a table of options,
// one row each, and readers for the values both programs take (seed, clock, network, sizes).
namespace pantrio::sim {

// One option: its name, whether the next argument is its value, and the function that reads the
// value into the options (returning an error text, empty when the value is good).
template <class Options>
struct OptionRow {
    std::string_view name;
    bool takesValue;
    std::string (*set)(Options&, const std::string&);
};

// Reads the arguments after the program name against the table. "--help" and "-h" set `help`.
// Returns an error text naming the first wrong argument, or "" when all are good.
template <class Options, std::size_t N>
std::string parseOptionTable(const std::array<OptionRow<Options>, N>& rows,
                             const std::vector<std::string>& args, Options& options, bool& help) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            help = true;
            continue;
        }
        const OptionRow<Options>* row = nullptr;
        for (const auto& candidate : rows) {
            if (candidate.name == arg) {
                row = &candidate;
            }
        }
        if (row == nullptr) {
            return "unknown option " + quoted(arg);
        }
        std::string value;
        if (row->takesValue) {
            if (i + 1 == args.size()) {
                return arg + " wants a value";
            }
            value = args[++i];
        }
        if (std::string error = row->set(options, value); !error.empty()) {
            return error;
        }
    }
    return {};
}

// Value readers: each returns an error text naming the option, or "" after storing the value.
std::string readSeed(const std::string& value, std::optional<std::uint32_t>& seed);
std::string readClock(const std::string& value, std::optional<std::int64_t>& clock);
std::string readNetwork(const std::string& value, bool& network);
std::string readText(const std::string& value, std::string_view option, std::string& field);
// "WIDTHxHEIGHT", each from `smallest` to 16384.
std::string readSize(const std::string& value, std::string_view option, int smallest, int& width,
                     int& height);
// "DPI" or "DPI,SCALE": the screen's dots per inch (1 to 10000) and pixels per design point (above 0
// and up to 100; 1 when left out).
std::string readScreenMetrics(const std::string& value, std::string_view option, float& dotsPerInch,
                              float& scale);

}  // namespace pantrio::sim
