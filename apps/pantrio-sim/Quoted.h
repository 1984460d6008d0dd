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

// A word as a shell reads it back: as it is when it holds only plain characters, else in single
// quotes (a quote inside as '\'').
//
//   shellWord("/tmp/pack")    // /tmp/pack
//   shellWord("my pack")      // 'my pack'
[[nodiscard]] std::string shellWord(const std::string& word);

}  // namespace pantrio::sim
