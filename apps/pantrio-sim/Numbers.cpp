/*
 * Both parsers drop one leading plus, let a standard-style reader fill a local, and return it only
 * if every check passes, so a refused word gives nullopt, never a partial number.
 */
#include "apps/pantrio-sim/Numbers.h"

#include <charconv>
#include <cmath>

#include "engine/core/NumberText.h"

namespace pantrio::sim {
namespace {

// from_chars refuses a leading '+', which people do write; accept one in front of a digit.
std::string_view withoutPlus(std::string_view text) {
    // "+5" becomes "5", while "+-5" keeps its plus and is refused.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    return text;
}

}  // namespace

std::optional<double> parseNumber(std::string_view text) {
    text = withoutPlus(text);
    double value = 0;
    if (text.empty() || engine::readDouble(text, value) != std::errc() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<long long> parseInteger(std::string_view text) {
    text = withoutPlus(text);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12x" parses as 12 but stops at the x, so the end check refuses it.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace pantrio::sim
