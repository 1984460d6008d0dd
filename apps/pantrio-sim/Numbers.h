#pragma once

#include <optional>
#include <string_view>

namespace pantrio::sim {

// Whole-word number parsing for the command line and the script: the text must be the number and
// nothing else, in the C locale ("1.5", "-3", "2e1"). Non-finite values are refused.
[[nodiscard]] std::optional<double> parseNumber(std::string_view text);
[[nodiscard]] std::optional<long long> parseInteger(std::string_view text);

}  // namespace pantrio::sim
