/*
 * Feeds hand-built PNG and JPEG headers to the size reader and compares the result with the
 * expected size, or with no value for damaged and foreign data. The inputs hold headers only, so
 * the reader must get by without any pixel data.
 */
#include "engine/resources/ImageSize.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/engine/resources/ImageBytes.h"

namespace {

using engine::ImageSize;
using engine::readImageSize;
using namespace testing_support;

struct Case {
    const char* what;
    std::string data;
    std::optional<ImageSize> expected;
};

TEST(ImageSize, ReadsPngAndJpegHeadersAndRejectsDamage) {
    const std::string soi = bytes({0xFF, 0xD8});
    // An EXIF-like segment whose payload holds the bytes of a frame marker: only a walk by segment
    // lengths finds the real frame header.
    const std::string decoy =
        jpegSegment(0xE1, bytes({0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x01, 0x00, 0x01}));
    // Marker 0xC4 lies among the frame markers from 0xC0 to 0xCF but announces a Huffman table, so
    // the reader must skip it instead of taking a size from it.
    const std::string huffman = jpegSegment(0xC4, std::string(30, '\x02'));
    // The cuts fall inside the size fields. In the PNG the height occupies bytes 20 to 23, so 22
    // bytes keep half of it; in the JPEG 8 bytes end after the first of the two height bytes. A
    // segment length counts its own two bytes, so a length of 1 is impossible.
    const Case cases[] = {
        {"png", pngHeader(640, 480), ImageSize{640, 480}},
        {"png, large", pngHeader(1024, 2048), ImageSize{1024, 2048}},
        {"png cut inside IHDR", pngHeader(640, 480).substr(0, 22), std::nullopt},
        {"png with another first chunk",
         std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IDAT" + be32(64) + be32(64), std::nullopt},
        {"png of zero width", pngHeader(0, 10), std::nullopt},
        {"jpeg baseline", jpegHeader(300, 200), ImageSize{300, 200}},
        {"jpeg progressive after a decoy and a Huffman table",
         soi + decoy + huffman + jpegFrame(0xC2, 1280, 768), ImageSize{1280, 768}},
        {"jpeg with fill bytes before a marker", soi + bytes({0xFF, 0xFF}) + jpegFrame(0xC1, 17, 9),
         ImageSize{17, 9}},
        {"jpeg cut inside the frame header", (soi + jpegFrame(0xC0, 300, 200)).substr(0, 8), std::nullopt},
        {"jpeg with scan data before a frame", soi + jpegSegment(0xDA, "xx") + jpegFrame(0xC0, 3, 3),
         std::nullopt},
        {"jpeg ending before a frame", soi + bytes({0xFF, 0xD9}), std::nullopt},
        {"jpeg segment with a length below two", soi + bytes({0xFF, 0xE0, 0x00, 0x01}), std::nullopt},
        {"jpeg segment running past the end", soi + bytes({0xFF, 0xE0, 0x7F, 0xFF, 0x00}), std::nullopt},
        {"jpeg with garbage between segments", soi + "garbage" + jpegFrame(0xC0, 3, 3), std::nullopt},
        {"gif", "GIF89a\x10\x00\x10\x00", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readImageSize(c.data), c.expected) << c.what;
    }
}

}  // namespace
