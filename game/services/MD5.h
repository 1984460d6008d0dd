#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pantrio {

// The MD5 digest of a text's bytes, written as 32 lowercase hex digits: the names of the cached
// icons and the mark of the last user-centre text handled.
//
//   MD5("abc").hexdigest();  // "900150983cd24fb0d6963f7d28e17f72"
class MD5 {
public:
    explicit MD5(std::string_view text);

    [[nodiscard]] std::array<std::uint8_t, 16> digest() const { return digest_; }
    [[nodiscard]] std::string hexdigest() const;

private:
    std::array<std::uint8_t, 16> digest_{};
};

}  // namespace pantrio
