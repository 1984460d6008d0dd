#pragma once

#include <optional>
#include <string_view>

namespace engine {

struct ImageSize {
    int width = 0;
    int height = 0;
    bool operator==(const ImageSize&) const = default;
};

// The size of a PNG or JPEG picture, read from its header bytes only (no pixels are decoded).
// Null for other formats and for damaged or truncated headers.
std::optional<ImageSize> readImageSize(std::string_view bytes);

}  // namespace engine
