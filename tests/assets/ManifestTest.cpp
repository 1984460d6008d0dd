/*
 * Feeds manifest texts held in memory to the asset generator's parser and checks either the errors
 * it collects or the finished frames, data and file lists. Two tables of broken manifests, one for
 * scene files and one for symbol rows laid over a small set of pictures, look for a piece of the
 * expected message among all errors. The tests of good manifests first assert that there are no
 * errors, then read the frames by index, so their numbers depend on the order in which the JSON
 * lists entries and sequences expand. The last tests call the small helpers for UTF-8, numbered
 * names and note frequencies directly.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "Manifest.h"

namespace {

using assetgen::Manifest;
using assetgen::parseManifest;

// Parses a single file. The name given here is only a label for the text; nothing is read from
// disk.
Manifest parseOne(const std::string& json) {
    return parseManifest({{"scene.json", json}});
}

// Joins the messages, one to a line, so that one search covers them all. A case therefore passes
// whichever place its message has in the list, and a failure prints everything the parser said.
std::string allErrors(const Manifest& m) {
    std::string text;
    for (const auto& e : m.errors) {
        text += e + "\n";
    }
    return text;
}

// Each broken manifest must be refused with a message that says what is wrong.
struct BadCase {
    // Also the source of the test's name, so within one suite two cases must still differ once
    // blanks and punctuation are dropped.
    const char* what;
    const char* json;
    // A piece of the expected message, not the whole of it: the parser may say more around it, but
    // a change to these words needs a change here.
    const char* message;
};

// A case prints as its words in test listings and failures, not as the bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* out) {
    *out << c.what;
}

// Adds nothing to the parameterised fixture; it exists so that these cases run under a suite name
// of their own, apart from the symbol cases that share the struct.
class BadManifest : public testing::TestWithParam<BadCase> {};

// A case's words as its test name: "misspelt key" runs as Cases/BadManifest.IsRefusedWithAReason/MisspeltKey.
std::string caseName(const testing::TestParamInfo<BadCase>& info) {
    std::string name;
    // Starts true so that the first letter is raised too.
    bool wordStart = true;
    for (const char* c = info.param.what; *c != '\0'; ++c) {
        // The character functions are undefined for negative values, which a plain char can hold,
        // hence the unsigned type.
        const auto ch = static_cast<unsigned char>(*c);
        // GoogleTest wants parameter names made of letters, digits and underscores, so anything
        // else is dropped and only marks that a new word begins.
        if (std::isalnum(ch) == 0) {
            wordStart = true;
            continue;
        }
        // Only a word's first character is changed and the rest keep their case: "a frame that is
        // a JPEG" becomes AFrameThatIsAJPEG.
        name += wordStart ? static_cast<char>(std::toupper(ch)) : static_cast<char>(ch);
        wordStart = false;
    }
    return name;
}

TEST_P(BadManifest, IsRefusedWithAReason) {
    const Manifest m = parseOne(GetParam().json);
    // Stops here when the parser accepted the text, since searching an empty error list would only
    // add a second, less clear failure.
    ASSERT_FALSE(m.errors.empty()) << GetParam().what;
    // Finding the message matters as much as the refusal: a manifest refused for some other reason
    // fails the case.
    EXPECT_NE(allErrors(m).find(GetParam().message), std::string::npos) << allErrors(m);
}

// Some rows break a rule between entries rather than within one. A sequence from 1 to 3 makes
// three names, so two labels do not fit. An atlas called x makes x.png itself, so a picture of
// that name is made twice although it is listed once. A copy marked "same" needs a picture of that
// name defined somewhere. The last row is cut off in the middle of the JSON, so that a syntax
// error must also come back as a message in the list.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadManifest,
    testing::Values(
        BadCase{"misspelt key",
                R"({"scene":"s","pictures":[{"name":"a.png","size":[4,4],"colour":"#ffffff"}]})",
                "unknown key \"colour\""},
        BadCase{"no size", R"({"scene":"s","pictures":[{"name":"a.png"}]})", "\"size\""},
        BadCase{"role not a truth value",
                R"({"scene":"s","pictures":[{"name":"a.png","size":[4,4],"label":"a","role":"yes"}]})",
                "role must be true or false"},
        BadCase{"path leaving the pack", R"({"scene":"s","pictures":[{"name":"../a.png","size":[4,4]}]})",
                "not a relative path"},
        BadCase{"absolute path", R"({"scene":"s","sounds":[{"name":"/tmp/a.mp3","say":"a"}]})", "relative"},
        BadCase{
            "sequence without a number",
            R"({"scene":"s","atlases":[{"name":"x","frames":[{"sequence":"a.png","from":1,"to":2,"size":[4,4]}]}]})",
            "needs one %d"},
        BadCase{
            "labels do not match the names",
            R"({"scene":"s","atlases":[{"name":"x","frames":[{"sequence":"a%d.png","from":1,"to":3,"size":[4,4],"labels":["a","b"]}]}]})",
            "one text per name"},
        BadCase{"copy of nothing",
                R"({"scene":"s","atlases":[{"name":"x","frames":[{"name":"a.png","same":true}]}]})",
                "no picture named \"a.png\""},
        BadCase{"a frame that is a JPEG",
                R"({"scene":"s","atlases":[{"name":"x","frames":[{"name":"a.jpg","size":[4,4]}]}]})",
                "a frame in .png"},
        BadCase{"two kinds of sound",
                R"({"scene":"s","sounds":[{"name":"a.mp3","say":"a","tone":[["sine","440",0.1]]}]})",
                "exactly one of"},
        BadCase{"tone frequency that sox would read as an option",
                R"({"scene":"s","sounds":[{"name":"a.wav","tone":[["sine","-n",0.1]]}]})",
                "bad tone frequency"},
        BadCase{"unknown note", R"({"scene":"s","sounds":[{"name":"a.mp3","music":{"notes":"C4 H4"}}]})",
                "\"H4\" is not a note"},
        BadCase{"long particle", R"({"scene":"s","particles":[{"name":"p.plist","duration":10}]})",
                "short and light"},
        BadCase{"the same file twice",
                R"({"scene":"s","pictures":[{"name":"a.png","size":[4,4]},{"name":"a.png","size":[4,4]}]})",
                "\"a.png\" is made twice"},
        BadCase{
            "a file colliding with an atlas picture",
            R"({"scene":"s","atlases":[{"name":"x","frames":[{"name":"f.png","size":[4,4]}]}],"pictures":[{"name":"x.png","size":[4,4]}]})",
            "\"x.png\" is made twice"},
        BadCase{"JSON syntax", R"({"scene":"s",)", "JSON error"}),
    caseName);

// The symbol table beside one picture and one sequence; each broken row is refused with its reason.
class BadSymbol : public testing::TestWithParam<BadCase> {};

// Each row is parsed together with the same scene file, which offers a plain picture a.png, a
// background bg.png, a digit strip n.png and the frames f1.png and f2.png. Rows are checked
// against these, so renaming one here would turn other cases into "no picture of this name".
TEST_P(BadSymbol, IsRefusedWithAReason) {
    const std::string pictures = R"({"scene":"s","pictures":[{"name":"a.png","size":[40,40]},
        {"name":"bg.png","kind":"background","size":[40,40]},{"name":"n.png","kind":"digits","size":[20,100]}],
        "atlases":[{"name":"x","frames":[{"sequence":"f%d.png","from":1,"to":2,"size":[40,40]}]}]})";
    // The symbol table goes in as a second file of the same manifest, because its rows refer to
    // pictures that another file defines.
    const Manifest m = parseManifest({{"scene.json", pictures}, {"symbols.json", GetParam().json}});
    ASSERT_FALSE(m.errors.empty()) << GetParam().what;
    EXPECT_NE(allErrors(m).find(GetParam().message), std::string::npos) << allErrors(m);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSymbol,
    testing::Values(
        BadCase{"misspelt key",
                R"({"scene":"t","symbols":[{"name":"a.png","symbol":"1F955","flipped":true}]})",
                "unknown key \"flipped\""},
        BadCase{"not hex", R"({"scene":"t","symbols":[{"name":"a.png","symbol":"1F95G"}]})",
                "code points in hex"},
        BadCase{"a surrogate", R"({"scene":"t","symbols":[{"name":"a.png","symbol":"D83E"}]})",
                "code points in hex"},
        BadCase{"beyond Unicode", R"({"scene":"t","symbols":[{"name":"a.png","symbol":"110000"}]})",
                "code points in hex"},
        BadCase{"no code points", R"({"scene":"t","symbols":[{"name":"a.png","symbol":" "}]})",
                "code points in hex"},
        BadCase{"unknown tint",
                R"({"scene":"t","symbols":[{"name":"a.png","symbol":"1F955","tint":"rotten"}]})",
                "\"tint\" must be"},
        BadCase{"a turn that is not a quarter",
                R"({"scene":"t","symbols":[{"name":"a.png","symbol":"1F99E","turn":45}]})",
                "\"turn\" must be"},
        BadCase{"a glyph outside its picture",
                R"({"scene":"t","symbols":[{"name":"a.png","symbol":"1F955","at":[1.5,0.5]}]})",
                "inside its picture"},
        BadCase{"a glyph of no size",
                R"({"scene":"t","symbols":[{"name":"a.png","symbol":"1F955","size":0}]})",
                "inside its picture"},
        BadCase{"nothing to draw", R"({"scene":"t","symbols":[{"name":"a.png","on":"shape"}]})",
                "at least one glyph"},
        BadCase{"code points and a drawing",
                R"({"scene":"t","symbols":[{"name":"a.png","symbol":"1F955","drawn":"clam"}]})", "not both"},
        BadCase{"a further glyph of neither",
                R"({"scene":"t","symbols":[{"name":"a.png","drawn":"clam","glyphs":[{"at":[0.5,0.5]}]}]})",
                "a glyph is {"},
        BadCase{"flip without a symbol",
                R"({"scene":"t","symbols":[{"name":"a.png","flip":true,"glyphs":[{"symbol":"2B50"}]}]})",
                "belongs to a \"symbol\""},
        BadCase{"a name and a sequence",
                R"({"scene":"t","symbols":[{"name":"a.png","sequence":"f%d.png","symbol":"2B50"}]})",
                "one picture (\"name\") or one sequence"},
        BadCase{"a renamed picture", R"({"scene":"t","symbols":[{"name":"b.png","symbol":"2B50"}]})",
                "no picture of this name"},
        BadCase{"a sequence that is not there",
                R"({"scene":"t","symbols":[{"sequence":"g%d.png","symbol":"2B50"}]})",
                "no picture of this name"},
        BadCase{
            "the same picture twice",
            R"({"scene":"t","symbols":[{"name":"a.png","symbol":"2B50"},{"name":"a.png","symbol":"1F955"}]})",
            "named twice"},
        BadCase{"the digit strip", R"({"scene":"t","symbols":[{"name":"n.png","symbol":"0031"}]})",
                "digit strip"},
        BadCase{"a background on a shape",
                R"({"scene":"t","symbols":[{"name":"bg.png","on":"shape","glyphs":[{"symbol":"1F3EA"}]}]})",
                "keeps its own look"}),
    caseName);

// Checks how a symbol row finds its picture, by name, by sequence or through a copy, and which
// defaults fill what the row leaves out.
TEST(SymbolTable, GivesPicturesTheirGlyphsByNameOrSequenceAndCopiesTakeThem) {
    const Manifest m = parseManifest({{"veg.json", R"({"scene":"veg","atlases":[{"name":"veg","frames":[
            {"sequence":"s92LionSay%d.png","from":1,"to":3,"size":[240,240],"label":"lion speaks"},
            {"name":"s92Tomato_1.png","size":[88,84],"color":"#795548","label":"tomato","sublabel":"bad"},
            {"sequence":"s93_2_obj%d.png","from":1,"to":2,"size":[150,120],"colors":["#fdd835","#8e24aa"]},
            {"name":"s92BG.png","kind":"background","size":[1024,768]},
            {"name":"S92_price2.png","same_as":"s92_price2.png"}]}],
            "pictures":[{"name":"s92_price2.png","size":[76,54],"label":"2 coins"}]})"},
                                      {"symbols.json", R"({"scene":"symbols","symbols":[
            {"sequence":"s92LionSay%d.png","symbol":"1F981","glyphs":[{"symbol":"1F4AC","at":[0.8,0.8]}]},
            {"name":"s92LionSay2.png","symbol":"1F981","flip":true},
            {"name":"s92Tomato_1.png","symbol":"1F345","tint":"bad"},
            {"sequence":"s93_2_obj%d.png","symbol":"1F380","tint":"color"},
            {"name":"s92BG.png","glyphs":[{"symbol":"1F5D1","at":[0.7,0.4],"size":0.1}]},
            {"name":"s92_price2.png","symbol":"1FA99","on":"shape","at":[0.2,0.5]},
            {"name":"s92LionSay3.png","symbol":"1F469 200D 1F373"}]})"}});
    // Everything below indexes into the frames, so a refused manifest has to stop the test here.
    ASSERT_TRUE(m.errors.empty()) << allErrors(m);
    const auto& frames = m.atlases[0].frames;
    // Three lion frames, the tomato, two ribbons, the background and the copy: 3 + 1 + 2 + 1 + 1 =
    // 8, in the order of the JSON.
    ASSERT_EQ(frames.size(), 8u);
    const auto& say1 = frames[0];
    EXPECT_EQ(say1.kind, "symbol");
    // The row's own symbol comes first, followed by the entries of its "glyphs" list.
    ASSERT_EQ(say1.glyphs.size(), 2u);
    EXPECT_EQ(say1.glyphs[0].text, "\xF0\x9F\xA6\x81");  // the lion face, as UTF-8
    EXPECT_DOUBLE_EQ(say1.glyphs[1].x, 0.8);
    EXPECT_DOUBLE_EQ(say1.glyphs[1].size, 0.3);  // a further glyph is small unless it says
    EXPECT_EQ(say1.glyphLabel, "none");          // the lion's word goes from the lion
    EXPECT_EQ(say1.frameNumber, 1);              // and the frame keeps its number
    // The row of one frame wins over the row of its sequence.
    ASSERT_EQ(frames[1].glyphs.size(), 1u);
    // s92LionSay2.png has a row by name, so it takes that row's flip and none of the sequence
    // row's second glyph: the rows are not merged.
    EXPECT_TRUE(frames[1].glyphs[0].flip);
    // Three code points in one symbol make one glyph, not three: 4 + 3 + 4 bytes, with the zero
    // width joiner in the middle.
    EXPECT_EQ(frames[2].glyphs[0].text, "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x8D\xB3");
    EXPECT_EQ(frames[3].glyphs[0].tint, "bad");
    // The tint "color" stands for the frame's own colour, which comes from the sequence's "colors"
    // list by position.
    EXPECT_EQ(frames[4].glyphs[0].tint, "#fdd835");  // each ribbon in its own colour
    EXPECT_EQ(frames[5].glyphs[0].tint, "#8e24aa");
    // This row has only a "glyphs" list and no symbol of its own, so the kind stays as the scene
    // file set it.
    EXPECT_EQ(frames[6].kind, "background");  // decorated, still drawn as a background
    EXPECT_EQ(frames[6].glyphs.size(), 1u);
    // The copy under another name draws its source's card: shape, coin and word.
    const auto& copy = frames[7];
    // No row names S92_price2.png. It gets its glyph through "same_as" from s92_price2.png, and
    // the two names differ only in the case of one letter, so names must be compared exactly.
    EXPECT_EQ(copy.name, "S92_price2.png");
    EXPECT_EQ(copy.kind, "symbol");
    EXPECT_TRUE(copy.onShape);
    // On a shape the word stays beside the glyph, unlike the lion above, whose glyph replaces it.
    EXPECT_EQ(copy.glyphLabel, "keep");
    // The row gives no size, so 0.7 is the parser's default here, against 0.3 for a further glyph.
    EXPECT_DOUBLE_EQ(copy.glyphs[0].size, 0.7);
    EXPECT_EQ(copy.label, "2 coins");
}

// Covers the zero-padded and the plain number format, the atlas defaults, and labels and colours
// handed out by position.
TEST(Manifest, SequencesExpandToEveryNumberWithTheirOwnLabelsAndColours) {
    const Manifest m =
        parseOne(R"({"scene":"scale","atlases":[{"name":"atlas","defaults":{"shape":"round","size":[10,20]},
        "frames":[{"sequence":"s92WeighA_%04d.png","from":1,"to":11,"label":"scale"},
                  {"sequence":"s92WeighNO_%d.png","from":0,"to":2,"shape":"box","badge":false,
                   "labels":["0","1","2"],"colors":["#000000","#ff0000","#00ff00"]}]}]})");
    ASSERT_TRUE(m.errors.empty()) << allErrors(m);
    ASSERT_EQ(m.atlases.size(), 1u);
    const auto& frames = m.atlases[0].frames;
    // Both ends of a range count: 1 to 11 gives 11 frames and 0 to 2 gives 3, so the second
    // sequence starts at index 11.
    ASSERT_EQ(frames.size(), 14u);
    EXPECT_EQ(frames[0].name, "s92WeighA_0001.png");
    // The padding is a minimum width of four digits, so 11 becomes 0011 and not 00011.
    EXPECT_EQ(frames[10].name, "s92WeighA_0011.png");
    EXPECT_EQ(frames[10].frameNumber, 11);
    EXPECT_EQ(frames[10].shape, "round");  // from the atlas defaults
    EXPECT_EQ(frames[11].name, "s92WeighNO_0.png");
    EXPECT_EQ(frames[11].shape, "box");    // the entry overrides the defaults
    EXPECT_EQ(frames[11].frameNumber, 0);  // no badge asked for
    // Index 12 is the second frame of the second sequence, so it takes the second label and the
    // second colour, #ff0000.
    EXPECT_EQ(frames[12].label, "1");
    EXPECT_EQ(frames[12].color.r, 255);
    EXPECT_EQ(frames[13].color.g, 255);
    // Besides its frames, each sequence leaves one record that keeps the unexpanded format and the
    // name of the atlas holding it.
    ASSERT_EQ(m.sequences.size(), 2u);
    EXPECT_EQ(m.sequences[0].format, "s92WeighA_%04d.png");
    EXPECT_EQ(m.sequences[0].where, "atlas");
}

// "same" copies the picture of the same name, while "same_as" names a different source.
TEST(Manifest, CopiesTakeTheDrawingOfTheirSourceButKeepTheirName) {
    // A frame defined in one scene file and copied in another, before or after it is read.
    const Manifest m = parseManifest(
        {{"seafood.json",
          R"({"scene":"seafood","atlases":[{"name":"sea","frames":[{"name":"s90001.png","same":true}]}]})"},
         {"shared.json",
          R"({"scene":"shared","pictures":[{"name":"s90001.png","size":[356,124],"color":"#fff3c4"},
                                            {"name":"s92_price2.png","size":[76,54],"label":"2 coins"}]})"},
         {"veg.json",
          R"({"scene":"veg","atlases":[{"name":"veg","frames":[{"name":"S92_price2.png","same_as":"s92_price2.png"}]}]})"}});
    // seafood.json comes before shared.json, which defines its source, so this passes only if
    // copies are resolved after every file has been read.
    ASSERT_TRUE(m.errors.empty()) << allErrors(m);
    const auto frames = m.frameAtlases();
    // The map is keyed by frame name, so a copied frame must be found in it like one drawn in
    // place.
    ASSERT_TRUE(frames.contains("s90001.png"));
    // The copy states neither size nor colour. 356 is the width in the source's [356,124], and c4
    // is the blue part of its #fff3c4.
    EXPECT_EQ(m.atlases[0].frames[0].width, 356);
    EXPECT_EQ(m.atlases[0].frames[0].color.b, 0xc4);
    // shared.json has pictures but no atlas, so index 1 is the atlas of veg.json.
    ASSERT_EQ(m.atlases[1].frames.size(), 1u);
    EXPECT_EQ(m.atlases[1].frames[0].name, "S92_price2.png");
    EXPECT_EQ(m.atlases[1].frames[0].label, "2 coins");
}

// The generated plist has to keep what the JSON said, down to odd keys, since a reader looks
// entries up by exact key and type.
TEST(Manifest, DataFilesKeepTypesKeysAndTheirOrder) {
    const Manifest m = parseOne(R"({"scene":"sea","data":[{"name":"s94animalsList.plist",
        "plist":[{"tag":101,"small_y ":50,"scale":0.8,"flip":true,"image-n":"s94crab_swim1.png","x":"12"}]}]})");
    ASSERT_TRUE(m.errors.empty()) << allErrors(m);
    // The plist here is an array, so the dictionary under test is the first item of the root.
    const assetgen::PlistNode& entry = m.data[0].root.items.at(0);
    using Type = assetgen::PlistNode::Type;
    // Entries are a list of pairs rather than a sorted map: "small_y " stays second as written,
    // where sorting would move it behind "flip" and "image-n".
    ASSERT_EQ(entry.entries.size(), 6u);
    EXPECT_EQ(entry.entries[1].first, "small_y ");  // the trailing blank is part of the key
    // The type follows the way the value is written in the JSON: 101 is an integer, 0.8 a real and
    // true a boolean.
    EXPECT_EQ(entry.find("tag")->type, Type::Integer);
    EXPECT_EQ(entry.find("scale")->type, Type::Real);
    EXPECT_EQ(entry.find("flip")->type, Type::Boolean);
    // The quotes decide, not the content: "12" stays a string although it reads as a number.
    EXPECT_EQ(entry.find("x")->type, Type::String);
    EXPECT_EQ(entry.find("image-n")->text, "s94crab_swim1.png");
}

// An atlas name has no extension, so it yields two files, the picture and its frame list, both
// under the folder in the name.
TEST(Manifest, AllFilesListsAtlasPicturesAndListsBesideTheOtherFiles) {
    const Manifest m = parseOne(R"({"scene":"s","atlases":[{"name":"BuyClothes/image/s98ImgOne",
        "frames":[{"name":"s98new.png","size":[4,4]}]}],
        "sounds":[{"name":"BuyClothes/audio/s98lion.mp3","say":"hello"}],
        "particles":[{"name":"s96PackFlash.plist"}]})");
    ASSERT_TRUE(m.errors.empty()) << allErrors(m);
    const auto files = m.allFiles();
    // s98new.png is absent because a frame exists only inside its atlas picture. The comparison
    // also fixes the order: atlases, then sounds, then particles.
    EXPECT_EQ(files,
              (std::vector<std::string>{"BuyClothes/image/s98ImgOne.png", "BuyClothes/image/s98ImgOne.plist",
                                        "BuyClothes/audio/s98lion.mp3", "s96PackFlash.plist"}));
}

// Accepts code points in hex, in either case and with blanks around or between them, and gives
// back their UTF-8 or nothing.
TEST(Utf8FromCodePoints, EncodesEachLengthAndRefusesWhatIsNoCharacter) {
    struct Case {
        const char* hex;
        const char* utf8;  // nullptr: refused
    };
    // The accepted rows cover one to four bytes. For example 2B50 splits into the bits 0010,
    // 101101 and 010000, which give E2 AD 90. The two flag letters join into one text of eight
    // bytes. Among the refused rows, 0001F955 has a valid value but too many digits, and the
    // prefix "U+" and the comma are not hex.
    const Case cases[] = {
        {"41", "A"},
        {"e9", "\xC3\xA9"},
        {"2B50", "\xE2\xAD\x90"},
        {"1F955", "\xF0\x9F\xA5\x95"},
        {"  1F1EC   1F1E7 ", "\xF0\x9F\x87\xAC\xF0\x9F\x87\xA7"},
        {"10FFFF", "\xF4\x8F\xBF\xBF"},
        {"", nullptr},
        {"0", nullptr},
        {"DFFF", nullptr},
        {"110000", nullptr},
        {"0001F955", nullptr},
        {"U+1F955", nullptr},
        {"1F955,2B50", nullptr},
    };
    for (const Case& c : cases) {
        const auto text = assetgen::utf8FromCodePoints(c.hex);
        if (c.utf8 == nullptr) {
            // Tests for the absence of a result, not for an empty text: a refusal must be
            // distinguishable from a string.
            EXPECT_FALSE(text) << c.hex;
        } else {
            // The fallback text turns an unexpected refusal into a readable mismatch instead of
            // reading an empty optional.
            EXPECT_EQ(text.value_or("(refused)"), c.utf8) << c.hex;
        }
    }
}

// The result is empty unless the format holds exactly one integer conversion. Two conversions, or
// a %s given an int, would make a printf-style call read arguments that do not match, which is
// undefined behaviour.
TEST(FormatNumbered, FillsExactlyOneIntegerConversion) {
    struct Case {
        const char* format;
        int number;
        const char* expected;
    };
    for (const Case& c :
         {Case{"s92LionSay%d.png", 15, "s92LionSay15.png"},
          Case{"s92WeighA_%04d.png", 3, "s92WeighA_0003.png"}, Case{"s98Img%04d.png", 38, "s98Img0038.png"},
          Case{"s90Balloon000%d.png", 7, "s90Balloon0007.png"}, Case{"a%d%d.png", 1, ""},
          Case{"plain.png", 1, ""}, Case{"a%s.png", 1, ""}}) {
        // Zeros written before a plain %d are ordinary text: 000%d with 7 gives 0007, but would
        // give 00010 with 10, unlike %04d.
        EXPECT_EQ(assetgen::formatNumbered(c.format, c.number), c.expected) << c.format;
    }
}

// Notes are tuned from A4 = 440 Hz in equal steps, twelve to the octave.
TEST(NoteFrequency, ReadsNoteNamesAndRefusesTheRest) {
    EXPECT_NEAR(*assetgen::noteFrequency("A4"), 440.0, 1e-9);
    // C4 lies nine semitones below A4: 440 divided by 2 to the power 9/12 is about 261.626. The
    // tolerance is wider here because the expected number is itself rounded.
    EXPECT_NEAR(*assetgen::noteFrequency("C4"), 261.626, 1e-3);
    // A sharp and the flat of the next letter are the same key, so both spellings must give one
    // frequency.
    EXPECT_NEAR(*assetgen::noteFrequency("A#4"), *assetgen::noteFrequency("Bb4"), 1e-9);
    // One octave down halves the frequency, so the octave digit must count and not just the
    // letter.
    EXPECT_NEAR(*assetgen::noteFrequency("A3"), 220.0, 1e-9);
    // A note is a capital letter from A to G, perhaps a sharp or flat, and one octave digit. C9
    // has that form but its octave is out of range; C and C# lack the octave, and A44 has a digit
    // too many.
    for (const char* bad : {"H4", "C9", "C", "c4", "C#", "A44"}) {
        EXPECT_FALSE(assetgen::noteFrequency(bad)) << bad;
    }
}

}  // namespace
