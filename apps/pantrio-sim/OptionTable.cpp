/*
 * Readers that check one option's value and store it. Each tests everything before writing, so a
 * refused value leaves the caller's fields as they were, and the returned text makes
 * `parseOptionTable` stop there.
 */
#include "apps/pantrio-sim/OptionTable.h"

#include <limits>

#include "apps/pantrio-sim/Numbers.h"
#include "apps/pantrio-sim/Quoted.h"

namespace pantrio::sim {

std::string readSeed(const std::string& value, std::optional<std::uint32_t>& seed) {
    const auto n = parseInteger(value);
    // The number is parsed as 64 bits wide, so 4294967296 is seen as too large here; the cast
    // below would wrap it to 0.
    if (!n || *n < 0 || *n > std::numeric_limits<std::uint32_t>::max()) {
        return "--seed wants a whole number from 0 to 4294967295, not " + quoted(value);
    }
    seed = static_cast<std::uint32_t>(*n);
    return {};
}

std::string readClock(const std::string& value, std::optional<std::int64_t>& clock) {
    // The end of the year 9999: the engine adds simulated time to the clock, and no run can carry
    // it from there past what a 64-bit count of seconds holds.
    constexpr long long kLatest = 253402300799;
    const auto n = parseInteger(value);
    if (!n || *n < 0 || *n > kLatest) {
        return "--clock wants seconds since 1970 (a whole number from 0 to 253402300799), not " +
               quoted(value);
    }
    clock = *n;
    return {};
}

std::string readNetwork(const std::string& value, bool& network) {
    if (value != "on" && value != "off") {
        return "--network wants on or off, not " + quoted(value);
    }
    network = value == "on";
    return {};
}

std::string readText(const std::string& value, std::string_view option, std::string& field) {
    // Catches an argument that is present but empty; `parseOptionTable` itself reports a missing
    // one.
    if (value.empty()) {
        return std::string(option) + " wants a value";
    }
    field = value;
    return {};
}

std::string readSize(const std::string& value, std::string_view option, int smallest, int& width,
                     int& height) {
    constexpr long long kLargest = 16384;
    const auto x = value.find('x');
    // Splits at the first x: "1280x768" gives 1280 and 768, while "1x2x3" leaves "2x3" for the
    // height, which does not parse.
    const auto w = x == std::string::npos ? std::nullopt : parseInteger(std::string_view(value).substr(0, x));
    const auto h =
        x == std::string::npos ? std::nullopt : parseInteger(std::string_view(value).substr(x + 1));
    if (!w || !h || *w < smallest || *h < smallest || *w > kLargest || *h > kLargest) {
        return std::string(option) + " wants WIDTHxHEIGHT (" + std::to_string(smallest) +
               " to 16384 each), not " + quoted(value);
    }
    width = static_cast<int>(*w);
    height = static_cast<int>(*h);
    return {};
}

std::string readScreenMetrics(const std::string& value, std::string_view option, float& dotsPerInch,
                              float& scale) {
    const auto comma = value.find(',');
    const std::string_view text(value);
    // Without a comma `substr` takes the whole text, so "320" means 320 dots per inch at scale 1.
    // "320," is refused, because the part after the comma is empty.
    const auto dpi = parseNumber(text.substr(0, comma));
    const auto factor =
        comma == std::string::npos ? std::optional<double>(1) : parseNumber(text.substr(comma + 1));
    if (!dpi || !factor || *dpi < 1 || *dpi > 10000 || *factor <= 0 || *factor > 100) {
        return std::string(option) +
               " wants DPI or DPI,SCALE (dots per inch 1 to 10000, scale above 0 up to 100), not '" + value +
               "'";
    }
    dotsPerInch = static_cast<float>(*dpi);
    scale = static_cast<float>(*factor);
    return {};
}

}  // namespace pantrio::sim
