/*
 * Checks engine::pngProblem, which takes a picture's bytes and the largest side allowed, and
 * returns an empty text when it finds nothing wrong or a phrase saying what is. The pictures are
 * put together in memory from chunks, so a case can spoil one property and leave the rest well
 * formed. One test holds pictures that must pass; the other is a table of spoilt ones with the
 * phrase expected for each. Both allow 1024 pixels a side.
 */
#include "engine/resources/PngCheck.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/resources/ImageBytes.h"

namespace {

using namespace testing_support;

const std::string kSignature("\x89PNG\r\n\x1a\n", 8);

// By default the header declares 8 bits a channel and colour type 6, red, green, blue and alpha,
// so a pixel takes 4 bytes. The two fixed zeros are the compression and filter methods, for which
// PNG defines no other value.
std::string header(std::uint32_t width, std::uint32_t height, int depth = 8, int colour = 6,
                   int interlace = 0) {
    return pngChunk("IHDR", be32(width) + be32(height) + bytes({depth, colour, 0, 0, interlace}));
}

// `rows` are the unpacked rows, each led by its filter byte, and must match what `ihdr` declares
// unless the mismatch is the point. `extra` goes before the image data, where a palette would have
// to stand.
std::string picture(const std::string& ihdr, const std::string& rows, const std::string& extra = "") {
    return kSignature + ihdr + extra + pngChunk("IDAT", zlibStored(rows)) + pngChunk("IEND", "");
}

TEST(PngCheck, AWholePictureWithinTheSidePasses) {
    for (const std::string& png :
         {pngPicture(1, 1), pngPicture(64, 48), pngPicture(1024, 3), pngPicture(3, 1024)}) {
        EXPECT_EQ(engine::pngProblem(png, 1024), "");
    }
    // Three rows of a 2-bit grey picture: (5 * 2 + 7) / 8 = 2 bytes a row, plus the filter byte.
    EXPECT_EQ(engine::pngProblem(picture(header(5, 3, 2, 0), std::string(9, '\0')), 1024), "");
    // The image data split over two chunks, and an ancillary chunk in between.
    const std::string stream = zlibStored(pngRows(4, 4));
    // Neither half is a zlib stream by itself, so the two chunks have to be read as one run of
    // bytes.
    const std::string split = kSignature + header(4, 4) + pngChunk("IDAT", stream.substr(0, 10)) +
                              pngChunk("IDAT", stream.substr(10)) + pngChunk("tEXt", "a\0b") +
                              pngChunk("IEND", "");
    EXPECT_EQ(engine::pngProblem(split, 1024), "");
    // Interlaced, 3 x 3: passes 1, 4, 6 and 7 hold pixels (1x1, 1x1, 1x2... as Adam7 lays them).
    const std::string interlaced = std::string(1 + 4, '\0') + std::string(1 + 4, '\0') +
                                   std::string(2 * (1 + 4), '\0') + std::string(1 + 8, '\0') +
                                   std::string(1 * (1 + 12), '\0');
    // Each pass is filtered as a picture of its own, so its rows carry their own filter bytes: 5 +
    // 5 + 10 + 9 + 13 = 42 bytes, where the same picture without interlacing takes 3 * (1 + 12) =
    // 39.
    EXPECT_EQ(engine::pngProblem(picture(header(3, 3, 8, 6, 1), interlaced), 1024), "");
}

TEST(PngCheck, WhatADecoderWouldRefuseOrThatDeclaresTooMuchIsSaid) {
    std::string badCrc = pngPicture(8, 8);
    // Past the signature come the header chunk's length and type (8 bytes) and its 13 bytes of
    // data, so this flips a bit in the first byte of its checksum.
    badCrc[kSignature.size() + 8 + 13] ^= 1;
    std::string badFilter = pngRows(2, 2);
    // The first byte of a row names its filter; PNG defines 0 to 4, so 5 is the first unknown one.
    badFilter[0] = 5;
    struct Case {
        const char* what;
        std::string png;
        const char* says;
    };
    // Sizes are kept right where another fault is meant: the palette picture has 2 rows of 1 + 2
    // bytes, the 6 it needs, so only the palette is lacking. The garbage after the signature reads
    // as a chunk length of 0x5a5a5a5a, far more than the 200 bytes there.
    const Case cases[] = {
        {"a tiny file declaring 16000 x 16000", pngHeader(16000, 16000),
         "declares 16000 x 16000 pixels, more than 1024 a side"},
        {"a side one past the largest", pngPicture(1025, 1),
         "declares 1025 x 1 pixels, more than 1024 a side"},
        {"the signature followed by garbage", kSignature + std::string(200, '\x5a'),
         "has a chunk longer than the file"},
        {"the signature alone", kSignature, "ends before its last chunk"},
        {"not a PNG", "GIF89a", "is not a PNG picture"},
        {"a header and no image data", pngHeader(64, 64), "holds less image data than its header declares"},
        {"a row short", picture(header(4, 4), pngRows(4, 3)),
         "holds less image data than its header declares"},
        {"a row too many", picture(header(4, 4), pngRows(4, 5)),
         "holds more image data than its header declares"},
        {"an unknown filter", picture(header(2, 2), badFilter), "has a row with an unknown filter"},
        {"a wrong checksum", badCrc, "has a chunk with a wrong checksum"},
        {"image data that is not zlib",
         kSignature + header(2, 2) + pngChunk("IDAT", "garbage!") + pngChunk("IEND", ""),
         "has damaged image data"},
        {"a bit depth its colour type does not take", picture(header(2, 2, 4, 6), pngRows(2, 2)),
         "has a header no decoder takes"},
        {"a palette picture without a palette", picture(header(2, 2, 8, 3), std::string(6, '\0')),
         "has no palette before its image data"},
        {"an unknown critical chunk", picture(header(2, 2), pngRows(2, 2), pngChunk("ABCD", "")),
         "has a chunk no decoder knows"},
        {"no header first", kSignature + pngChunk("IEND", ""), "does not start with its header"},
        {"no pixels", picture(header(0, 4), ""), "declares no pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole phrase is compared, so a change of wording in the checker has to be made here
        // too.
        EXPECT_EQ(engine::pngProblem(c.png, 1024), c.says);
    }
}

}  // namespace
