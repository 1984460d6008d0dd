#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// What a test that runs a built program through the shell needs: a word quoted for the shell, and a
// whole file read or written.
namespace pantrio::test {

inline std::string quoted(const std::string& s) {
    std::string out = "'";
    for (const char c : s) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

}  // namespace pantrio::test
