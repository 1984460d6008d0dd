#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace assetgen {

// The asset manifest: every picture, atlas, sound, particle and data file of the pack, read from the
// JSON files in assets/manifest/ (one per scene). Frame sequences are expanded here, so every entry
// below names exactly one frame or one file. docs/asset-pack.md describes the JSON keys.
//
//   assetgen::Manifest m = assetgen::loadManifest({"main_menu.json", "seafood.json"});
//   if (!m.errors.empty()) { ... }            // one line per problem, naming file and entry
//   for (const auto& atlas : m.atlases) { ... }

struct Rgba {
    std::uint8_t r = 200, g = 200, b = 200, a = 255;
};

// A rectangle drawn on a background or an overlay, in picture points with the origin at the bottom
// left (the design's orientation, so numbers can be copied from the scene layouts).
struct Guide {
    double x = 0, y = 0, w = 0, h = 0;
    std::string label;
    Rgba color;
    bool hasColor = false;
};

// A picture from the colour font: its code points drawn as one run (so that joined sequences come
// out as one picture), fitted into a share of the picture around a centre point.
struct Glyph {
    std::string codePoints;   // as the table writes them: "1F955", "1F469 200D 1F373"
    std::string text;         // the same as UTF-8
    std::string drawing;      // or a picture the generator draws itself ("clam"), for an object the
                              // font has no whole picture of; then there are no code points
    double x = 0.5, y = 0.5;  // centre, in fractions of the picture, origin at the bottom left
    double size = 1.0;        // share of the picture's width and height it may fill
    bool flip = false;        // mirrored left to right
    int turn = 0;             // degrees counter-clockwise, in quarter turns (a lobster facing left)
    std::string tint;         // "" (as drawn), "bad" (darker, brownish, with a mark) or "#rrggbb"
                              // (the table may say "color": the picture's own colour)
};

struct PictureEntry {
    std::string name;   // frame name, or file path inside the pack
    std::string kind;   // "shape", "symbol", "background", "overlay", "digits"
    std::string shape;  // box, round, star, burst, ring, cross, net
    int width = 0, height = 0;
    Rgba color;
    std::string label;             // the English word or role written on it
    std::string sublabel;          // a smaller second line
    bool labelIsRole = false;      // the label names the part for the maker ("cash register")
    int frameNumber = 0;           // shown as a badge when above 0 (frames of a sequence)
    int frameIndex = 0;            // position within its sequence, from 0: makes frames differ visibly
    bool badge = true;             // the frame number is drawn (the child's look leaves it out)
    std::string facing;            // "left": a nose on the left side (swimming animals)
    std::string labelPlace;        // "center" (default), "head", "top", "bottom", "foot"
    double labelSize = 0;          // the label's text height in pixels at most (0: fitted to the shape)
    double labelAt[2] = {-1, -1};  // backgrounds: centre of the label, bottom-left origin
    std::vector<Guide> guides;
    double hoop[4] = {0, 0, 0, 0};  // net: hoop centre and radii
    std::string sequence;           // the format this frame was expanded from, if any
    // From the symbol table: the pictures drawn from the colour font (symbols), or over a
    // background or overlay (decoration).
    std::vector<Glyph> glyphs;
    bool onShape = false;    // symbol: the entry's own shape is drawn under the glyphs
    std::string glyphLabel;  // symbol: "none", "small" (a caption at the foot) or "keep"
};

// One expanded frame of an atlas.
struct AtlasEntry {
    std::string name;  // "mainSceneImg", "BuyClothes/image/s98ImgOne": picture and list beside it
    std::string scene;
    std::vector<PictureEntry> frames;
    [[nodiscard]] std::string plistPath() const { return name + ".plist"; }
    [[nodiscard]] std::string picturePath() const { return name + ".png"; }
};

struct FilePicture {
    PictureEntry picture;
    std::string scene;
};

struct ToneSegment {
    std::string wave;  // sine, square, triangle, sawtooth, pluck
    std::string freq;  // "880" or a sweep "440-880"
    double length = 0.1;
};

struct SoundEntry {
    std::string name;  // .mp3, .wav or .WAV path inside the pack
    std::string scene;
    enum class Kind { Speech, Tone, Music } kind = Kind::Tone;
    std::string text;                // speech
    std::vector<ToneSegment> tones;  // tone
    std::vector<std::string> notes;  // music: note names ("C4", "F#3") or "-" for a rest
    double beat = 0.3;               // music: seconds per note
    std::string wave = "pluck";      // music
    double volume = 0.5;
};

struct ParticleEntry {
    std::string name;
    std::string scene;
    double duration = 0.5;
    int count = 30;
    double life = 0.6, lifeVariance = 0.2;
    double speed = 150, speedVariance = 50;
    double angle = 90, angleVariance = 180;
    double gravity[2] = {0, 0};
    Rgba start{255, 230, 120, 255};
    Rgba finish{255, 140, 40, 0};
    double size = 24, sizeVariance = 8, finishSize = 6;
    double positionVariance[2] = {10, 10};
    int emitterType = 0;
};

struct PlistEntry;

// A property-list value written as-is into a data file.
struct PlistNode {
    enum class Type { String, Integer, Real, Boolean, Array, Dictionary } type = Type::String;
    std::string text;                 // scalars
    std::vector<PlistNode> items;     // arrays
    std::vector<PlistEntry> entries;  // dictionaries, in file order
    [[nodiscard]] const PlistNode* find(const std::string& key) const;
};

// A dictionary's key and value, named like a pair's. A struct of its own: a std::pair of the
// node's own type needs the node complete inside its own definition, which clang refuses.
struct PlistEntry {
    PlistEntry(std::string key, PlistNode value) : first(std::move(key)), second(std::move(value)) {}
    std::string first;
    PlistNode second;
};

struct DataEntry {
    std::string name;
    std::string scene;
    PlistNode root;
};

// A name format that the game fills in at run time ("s92LionSay%d.png" with 1 to 15), kept so that
// the source scanner can recognise the format literals and the base names of frame sequences.
struct SequenceEntry {
    std::string format;
    int from = 1, to = 1;
    std::string scene;
    std::string where;  // the atlas name, or "file"
};

struct Manifest {
    std::vector<AtlasEntry> atlases;
    std::vector<FilePicture> pictures;
    std::vector<SoundEntry> sounds;
    std::vector<ParticleEntry> particles;
    std::vector<DataEntry> data;
    std::vector<SequenceEntry> sequences;
    std::vector<std::string> errors;

    // Every frame name of every atlas (a name may sit in several atlases).
    [[nodiscard]] std::map<std::string, std::vector<std::string>> frameAtlases() const;
    // Every file the pack holds, relative to the pack folder: pictures, atlas pictures and lists,
    // sounds, particles, data files.
    [[nodiscard]] std::vector<std::string> allFiles() const;
};

Manifest loadManifest(const std::vector<std::string>& jsonFiles);
// The same from JSON texts already in memory (name, text); for tests.
Manifest parseManifest(const std::vector<std::pair<std::string, std::string>>& sources);

// The frequency in Hz of a note name such as "A4" (440), "C#5" or "Bb3"; nothing for another text.
std::optional<double> noteFrequency(const std::string& note);
// True for a frequency text that sox reads as a tone or a sweep: "880", "440.5", "300-900".
bool isFrequencyText(const std::string& text);

// The UTF-8 text of code points written in hex and separated by blanks ("1F981", "1F469 200D 1F373");
// nothing for an empty list, a non-hex word or a value that is not a character.
std::optional<std::string> utf8FromCodePoints(const std::string& hex);

// Formats a name with one integer conversion (%d, %0Nd); "" when the format has none or several.
std::string formatNumbered(const std::string& format, int number);

}  // namespace assetgen
