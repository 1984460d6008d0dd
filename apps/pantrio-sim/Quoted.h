#pragma once

#include <string>
#include <string_view>

namespace pantrio::sim {

// A word from the command line or a script, in quotes, fit for an error message on a terminal:
// bytes that are not printable ASCII or UTF-8 show as \xNN, and anything past the first 60 bytes
// as "...".
//
//   quoted("tap")          // 'tap'
//   quoted("\x01" "ab")    // '\x01ab'
[[nodiscard]] std::string quoted(std::string_view word);

}  // namespace pantrio::sim
