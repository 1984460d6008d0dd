/*
 * Computes the MD5 digest of a text in one go and gives it out as hexadecimal. The constructor
 * pads a copy of the text to whole 64-byte blocks, mixes each block into four running words and
 * stores these as 16 bytes in digest_. hexdigest only reads those bytes, so it can be called
 * repeatedly.
 */
#include "game/services/MD5.h"

#include <cstdio>
#include <vector>

namespace pantrio {
namespace {

// Per-round shift amounts and the sine-derived constants of the digest's definition.
constexpr std::array<std::uint32_t, 64> kShift = {
    7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
    14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
    4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21,
};

constexpr std::array<std::uint32_t, 64> kSine = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// n must be 1 to 31, since shifting a 32-bit value by 32 is undefined; kShift holds 4 to 23.
constexpr std::uint32_t rotateLeft(std::uint32_t x, std::uint32_t n) {
    return (x << n) | (x >> (32 - n));
}

}  // namespace

MD5::MD5(std::string_view text) {
    // The message, a 1 bit, zeros up to 56 bytes modulo 64, then its length in bits, little-endian.
    std::vector<std::uint8_t> message(text.begin(), text.end());
    const std::uint64_t bits = static_cast<std::uint64_t>(text.size()) * 8;
    message.push_back(0x80);
    // For "abc" the 0x80 makes 4 bytes, 52 zeros reach 56 and the length fills the block to 64. A
    // 56-byte text stands at 57 here, so it is padded to 120 and takes a second block.
    while (message.size() % 64 != 56) {
        message.push_back(0);
    }
    for (int i = 0; i < 8; ++i) {
        message.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }

    std::uint32_t a0 = 0x67452301, b0 = 0xefcdab89, c0 = 0x98badcfe, d0 = 0x10325476;
    for (std::size_t chunk = 0; chunk < message.size(); chunk += 64) {
        std::array<std::uint32_t, 16> m{};
        for (std::size_t i = 0; i < 16; ++i) {
            const std::uint8_t* p = &message[chunk + 4 * i];
            // Put together byte by byte, so the words are read as little-endian on any host.
            m[i] = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                   (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
        }
        std::uint32_t a = a0, b = b0, c = c0, d = d0;
        for (std::uint32_t i = 0; i < 64; ++i) {
            std::uint32_t f = 0;
            std::uint32_t g = 0;
            // Each group of 16 steps has its own mixing function and visits all 16 words in its
            // own order: step 16 takes word 81 % 16 = 1, step 17 word 86 % 16 = 6.
            if (i < 16) {
                f = (b & c) | (~b & d);
                g = i;
            } else if (i < 32) {
                f = (d & b) | (~d & c);
                g = (5 * i + 1) % 16;
            } else if (i < 48) {
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
            } else {
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
            }
            // This sum must be taken before a is overwritten below. It wraps modulo 2^32, as the
            // digest requires.
            f = f + a + kSine[i] + m[g];
            a = d;
            d = c;
            c = b;
            b = b + rotateLeft(f, kShift[i]);
        }
        a0 += a;
        b0 += b;
        c0 += c;
        d0 += d;
    }
    const std::array<std::uint32_t, 4> words = {a0, b0, c0, d0};
    for (std::size_t w = 0; w < 4; ++w) {
        for (std::size_t i = 0; i < 4; ++i) {
            // Low byte first: a word 0x67452301 is stored as 01 23 45 67.
            digest_[4 * w + i] = static_cast<std::uint8_t>(words[w] >> (8 * i));
        }
    }
}

std::string MD5::hexdigest() const {
    std::string out;
    out.reserve(32);
    for (std::uint8_t byte : digest_) {
        char two[3];
        // The padding keeps leading zeros, so a byte of 10 gives "0a" and 16 bytes make 32
        // characters. The third char holds the terminating null.
        std::snprintf(two, sizeof two, "%02x", byte);
        out += two;
    }
    return out;
}

}  // namespace pantrio
