#include "engine/resources/ImageSize.h"

#include <cstdint>

namespace engine {

namespace {

std::uint32_t bigEndian(std::string_view b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    }
    return v;
}

std::optional<ImageSize> checked(std::uint32_t width, std::uint32_t height) {
    // Sizes beyond int are not pictures anyone ships; treat them as damage.
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) {
        return std::nullopt;
    }
    return ImageSize{static_cast<int>(width), static_cast<int>(height)};
}

// The signature, then the first chunk, which must be IHDR: length, type, width, height.
std::optional<ImageSize> pngSize(std::string_view b) {
    if (b.size() < 24 || b.substr(12, 4) != "IHDR") {
        return std::nullopt;
    }
    return checked(bigEndian(b, 16, 4), bigEndian(b, 20, 4));
}

bool isStartOfFrame(unsigned char marker) {
    // C4 (Huffman tables), C8 (reserved) and CC (arithmetic tables) share the range but are not frames.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool standsAlone(unsigned char marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// Walks the marker segments up to the first start-of-frame, which holds height then width.
std::optional<ImageSize> jpegSize(std::string_view b) {
    std::size_t at = 2;
    while (at < b.size()) {
        if (static_cast<unsigned char>(b[at]) != 0xFF) {
            return std::nullopt;
        }
        while (at < b.size() && static_cast<unsigned char>(b[at]) == 0xFF) {
            ++at;  // fill bytes
        }
        if (at >= b.size()) {
            return std::nullopt;
        }
        const auto marker = static_cast<unsigned char>(b[at++]);
        if (standsAlone(marker)) {
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA || marker == 0xD8) {
            return std::nullopt;  // end of image or scan data before any frame header
        }
        if (at + 2 > b.size()) {
            return std::nullopt;
        }
        const std::uint32_t length = bigEndian(b, at, 2);
        if (length < 2) {
            return std::nullopt;
        }
        if (isStartOfFrame(marker)) {
            if (length < 7 || at + 7 > b.size()) {
                return std::nullopt;
            }
            return checked(bigEndian(b, at + 5, 2), bigEndian(b, at + 3, 2));
        }
        at += length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ImageSize> readImageSize(std::string_view bytes) {
    static constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.substr(0, 8) == kPngSignature) {
        return pngSize(bytes);
    }
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xD8) {
        return jpegSize(bytes);
    }
    return std::nullopt;
}

}  // namespace engine
