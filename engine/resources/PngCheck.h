#pragma once

#include <string>
#include <string_view>

namespace engine {

// Why `bytes` are not a whole PNG picture of at most `maxSide` pixels a side, or "" when they are:
// the signature, a valid header first, every chunk whole with a right checksum, a palette where the
// colour type needs one, and image data that inflates to exactly the rows the header declares, each
// with a known filter. That is all decoding can fail on; the pixels themselves are not kept, only
// streamed through a small buffer, so a check costs no memory whatever the picture declares.
//
//   if (std::string why = pngProblem(body, 1024); !why.empty()) log("skip icon: " + why);
[[nodiscard]] std::string pngProblem(std::string_view bytes, int maxSide);

}  // namespace engine
