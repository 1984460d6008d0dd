#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace testing_support {

// Headers of pictures, built byte by byte, so that a test can make one of any size.
inline std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        out.push_back(static_cast<char>(v));
    }
    return out;
}

inline std::string be16(unsigned v) {
    return bytes({static_cast<int>(v >> 8 & 0xFF), static_cast<int>(v & 0xFF)});
}

inline std::string be32(std::uint32_t v) {
    return be16(v >> 16) + be16(v & 0xFFFF);
}

// A PNG up to its IHDR chunk (plus an empty IEND), enough for anything that reads the size.
inline std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(width) + be32(height) +
           bytes({8, 6, 0, 0, 0}) + be32(0) + be32(0) + "IEND" + be32(0xAE426082);
}

// A JPEG segment: marker, length (which counts itself) and payload.
inline std::string jpegSegment(int marker, const std::string& payload) {
    return bytes({0xFF, marker}) + be16(static_cast<unsigned>(payload.size() + 2)) + payload;
}

inline std::string jpegFrame(int sofMarker, unsigned width, unsigned height) {
    return jpegSegment(
        sofMarker, bytes({8}) + be16(height) + be16(width) + bytes({3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1}));
}

// A baseline JPEG: start, JFIF application segment, a quantisation table, the frame header, end.
inline std::string jpegHeader(unsigned width, unsigned height) {
    return bytes({0xFF, 0xD8}) + jpegSegment(0xE0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14)) +
           jpegSegment(0xDB, std::string(65, '\x01')) + jpegFrame(0xC0, width, height) + bytes({0xFF, 0xD9});
}

}  // namespace testing_support
