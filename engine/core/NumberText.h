#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace engine {

// Decimal text of doubles, exactly as std::to_chars and std::from_chars make and read it, also where
// the standard library has no floating-point charconv (the browser build's): the trace is the same
// byte for byte in every build.
//
//   shortestText(0.1);            // "0.1"
//   readDouble("2.5", value);     // std::errc(), value 2.5

// The shortest text that reads back as `v` (std::to_chars(first, last, v)); finite values only.
[[nodiscard]] std::string shortestText(double v);
// The whole of `text` as a double (std::from_chars's general format): std::errc() when all of it is
// one number, invalid_argument or result_out_of_range otherwise; `value` is set only on success.
[[nodiscard]] std::errc readDouble(std::string_view text, double& value);

// The same made without charconv: used where the library lacks it, and tested against it.
[[nodiscard]] std::string shortestTextPortable(double v);
[[nodiscard]] std::errc readDoublePortable(std::string_view text, double& value);

}  // namespace engine
