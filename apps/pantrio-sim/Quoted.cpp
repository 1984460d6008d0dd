#include "apps/pantrio-sim/Quoted.h"

namespace pantrio::sim {
namespace {

constexpr std::size_t kLongestShown = 60;

// Bytes 0x80 and up are left as they are: they are UTF-8 in a script that names a file or a
// text, and a terminal shows a broken sequence as a replacement mark, harmlessly.
bool printable(unsigned char c) {
    return c >= 0x20 && c != 0x7f;
}

}  // namespace

std::string quoted(std::string_view word) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "'";
    const std::string_view shown = word.substr(0, kLongestShown);
    for (const char c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (printable(byte)) {
            out.push_back(c);
        } else {
            out += "\\x";
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0xf]);
        }
    }
    if (shown.size() < word.size()) {
        out += "...";
    }
    out.push_back('\'');
    return out;
}

std::string shellWord(const std::string& word) {
    const bool plain = !word.empty() && word.find_first_not_of(
                                            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                            "0123456789/._-+=:,@%") == std::string::npos;
    if (plain) {
        return word;
    }
    std::string out = "'";
    for (const char c : word) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

}  // namespace pantrio::sim
