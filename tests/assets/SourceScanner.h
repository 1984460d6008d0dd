#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace assetcheck {

// A string literal of a C++ source, with the call it is an argument of (the identifier right before
// the enclosing parenthesis, "" when none) and its argument position. Adjacent literals are joined,
// as the compiler joins them; comments are skipped.
struct Literal {
    std::string text;
    int line = 0;
    std::string callee;
    int argument = 0;
};

std::vector<Literal> scanLiterals(std::string_view source);

// What the pack holds: every file (relative path), every frame of every atlas, every atlas name
// ("BuyClothes/image/s98ImgOne" for its .png and .plist).
struct AssetIndex {
    std::set<std::string> files;
    std::set<std::string> frames;
    std::set<std::string> atlases;

    [[nodiscard]] bool isName(const std::string& name) const {
        return files.contains(name) || frames.contains(name);
    }
    // True when some file or frame name starts with `prefix`.
    [[nodiscard]] bool isPrefix(const std::string& prefix) const;
    // True when some file or frame name ends with `suffix`.
    [[nodiscard]] bool isSuffix(const std::string& suffix) const;
};

// Reads a pack folder: its files, and the frames of every atlas property list in it.
AssetIndex indexPack(const std::string& packDir);

struct Finding {
    int line = 0;
    std::string text;
    std::string problem;
};

// The literals of one source that name an asset the pack does not hold:
// - a name ending in .png, .jpg, .mp3, .wav, .WAV or .plist must be a file or a frame (a frame when it
//   is passed to a call whose name mentions a frame name); a format ("s92WeighA_%04d.png") must
//   match at least one name; a short suffix fragment (".png", "a.png") only has to end one;
// - a base or atlas name passed to the atlas and frame-sequence calls, or any literal shaped like an
//   asset base ("s92LionSay", "u13wait"), must be an atlas or begin some name;
// - any other literal that misses an atlas name or frame base by one or two letters is reported as a
//   probable misspelling.
std::vector<Finding> checkLiterals(const std::vector<Literal>& literals, const AssetIndex& index);

}  // namespace assetcheck
