// The digest's test suite from its definition, and a text past one block.
#include <gtest/gtest.h>

#include "game/services/MD5.h"

namespace pantrio {
namespace {

struct Vector {
    const char* text;
    const char* hex;
};

constexpr Vector kVectors[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(MD5, GivesTheDigestsOfItsDefinitionAsLowercaseHex) {
    for (const Vector& v : kVectors) {
        EXPECT_EQ(MD5(v.text).hexdigest(), v.hex) << '"' << v.text << '"';
    }
}

TEST(MD5, PadsAtEveryLengthAroundABlockEdge) {
    // 55, 56 and 64 bytes: the length field fits, spills into a new block, or follows a full one.
    EXPECT_EQ(MD5(std::string(55, 'a')).hexdigest(), "ef1772b6dff9a122358552954ad0df65");
    EXPECT_EQ(MD5(std::string(56, 'a')).hexdigest(), "3b0c8ac703f828b04c6c197006d17218");
    EXPECT_EQ(MD5(std::string(64, 'a')).hexdigest(), "014842d480b571495a4a0363793f7367");
    // Bytes above 127 count as bytes, as in the cached icons' UTF-8 addresses.
    EXPECT_EQ(MD5("7:新品上线").hexdigest(), "5465839fdbeb5dd68bdcb55362711a54");
}

}  // namespace
}  // namespace pantrio
