#pragma once

#include <algorithm>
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

inline std::uint32_t crc32Of(const std::string& data) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : data) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// A PNG chunk: length, type, data and the checksum of type and data.
inline std::string pngChunk(const std::string& type, const std::string& data) {
    return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(crc32Of(type + data));
}

// A PNG up to its IHDR chunk (plus an empty IEND), enough for anything that reads the size, but
// with no image data to decode.
inline std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           pngChunk("IHDR", be32(width) + be32(height) + bytes({8, 6, 0, 0, 0})) + pngChunk("IEND", "");
}

// A zlib stream of stored (uncompressed) blocks: what a PNG's image data holds, made without zlib.
inline std::string zlibStored(const std::string& raw) {
    std::string out = bytes({0x78, 0x01});
    std::size_t at = 0;
    do {
        const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
        const bool last = at + n == raw.size();
        out += bytes({last ? 1 : 0, static_cast<int>(n & 0xFF), static_cast<int>(n >> 8),
                      static_cast<int>(~n & 0xFF), static_cast<int>(~n >> 8 & 0xFF)});
        out += raw.substr(at, n);
        at += n;
    } while (at < raw.size());
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    return out + be32(b << 16 | a);
}

// The rows of a width x height RGBA picture, each with its filter byte (0) and `shade` pixels.
inline std::string pngRows(std::uint32_t width, std::uint32_t height, int shade = 0x80) {
    std::string row(1 + std::size_t{width} * 4, static_cast<char>(shade));
    row[0] = 0;
    std::string rows;
    for (std::uint32_t y = 0; y < height; ++y) {
        rows += row;
    }
    return rows;
}

// A whole PNG picture that decodes: 8-bit RGBA, every pixel the same grey.
inline std::string pngPicture(std::uint32_t width, std::uint32_t height, int shade = 0x80) {
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           pngChunk("IHDR", be32(width) + be32(height) + bytes({8, 6, 0, 0, 0})) +
           pngChunk("IDAT", zlibStored(pngRows(width, height, shade))) + pngChunk("IEND", "");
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
