// The two looks of the pack: the labelled one the tests and the maker use, and the child's look the
// storyboard shows, which draws the same pictures at the same sizes without the maker's labels.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PackFixture.h"
#include "Pictures.h"
#include "tests/support/ShellFiles.h"

namespace {

namespace fs = std::filesystem;
using assetgen::Look;
using assetgen::PictureEntry;
using pantrio::test::readFile;

std::vector<const PictureEntry*> everyEntry() {
    std::vector<const PictureEntry*> out;
    for (const auto& atlas : packtest::manifest().atlases) {
        for (const auto& f : atlas.frames) {
            out.push_back(&f);
        }
    }
    for (const auto& file : packtest::manifest().pictures) {
        out.push_back(&file.picture);
    }
    return out;
}

// The texts each look writes on each picture, drawn once for the whole suite.
struct Texts {
    std::map<std::string, std::multiset<std::string>> labelled, child;
};

const Texts& textsOfBothLooks() {
    static const Texts texts = [] {
        Texts t;
        assetgen::Fonts fonts(PANTRIO_ASSET_FONT);
        assetgen::SymbolFont symbols(PANTRIO_SYMBOL_FONT);
        for (const PictureEntry* e : everyEntry()) {
            for (const auto& [look, into] :
                 {std::pair{Look::labelled, &t.labelled}, std::pair{Look::child, &t.child}}) {
                const auto canvas = assetgen::renderPicture(*e, fonts, symbols, look);
                if (canvas) {
                    (*into)[e->name].insert(canvas->texts().begin(), canvas->texts().end());
                }
            }
        }
        return t;
    }();
    return texts;
}

// The maker's words the labelled look writes on a picture: slot names on the layout, a background's
// caption, the name of a part ("role"), roles under a word, frame numbers.
std::set<std::string> makersWords(const PictureEntry& e) {
    std::set<std::string> words;
    for (const auto& g : e.guides) {
        if (!g.label.empty()) {
            words.insert(g.label);
        }
    }
    if (!e.sublabel.empty()) {
        words.insert(e.sublabel);
    }
    if ((e.kind == "background" || e.kind == "overlay" || e.labelIsRole) && !e.label.empty()) {
        words.insert(e.label);
    }
    if (e.frameNumber > 0 && e.badge) {
        words.insert(std::to_string(e.frameNumber));
    }
    return words;
}

TEST(PackLooks, TheChildsLookWritesNoMakersLabelOnAnyPictureKeepsTheWordsAChildReadsAndAddsNothing) {
    const Texts& t = textsOfBothLooks();
    int makers = 0;
    for (const PictureEntry* e : everyEntry()) {
        SCOPED_TRACE(e->name);
        const auto& labelled = t.labelled.at(e->name);
        const auto& child = t.child.at(e->name);
        EXPECT_TRUE(std::includes(labelled.begin(), labelled.end(), child.begin(), child.end()))
            << "the child's look writes a text the labelled look does not";
        for (const std::string& word : makersWords(*e)) {
            if (labelled.count(word) == 0) {
                continue;  // a picture from the colour font alone writes none of its words
            }
            // A word a child reads may be a frame number too (the digit strip's "3"): only the
            // extra copy the badge adds is the maker's.
            EXPECT_LT(child.count(word), labelled.count(word)) << "'" << word << "' is still written";
            ++makers;
        }
    }
    EXPECT_GT(makers, 100);  // the comparison bites: the labelled look has such words

    // The words named where the look was asked for, and words a child reads, which stay.
    struct Case {
        const char* picture;
        const char* text;
        bool childSees;
    };
    const Case cases[] = {
        {"s92BG.png", "cell 0", false},    {"mainBj.png", "in front of the store", false},
        {"s92tomato.png", "tomato", true}, {"s92Sent_1.png", "Pick good vegetables!", true},
        {"s92Button1.png", "pay", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + ": " + c.text);
        ASSERT_TRUE(t.labelled.contains(c.picture)) << "no such picture in the manifest";
        EXPECT_TRUE(t.labelled.at(c.picture).contains(c.text));
        EXPECT_EQ(t.child.at(c.picture).contains(c.text), c.childSees);
    }
    const auto withBigButton = std::count_if(t.labelled.begin(), t.labelled.end(),
                                             [](const auto& kv) { return kv.second.contains("big button"); });
    EXPECT_GT(withBigButton, 0);
    for (const auto& [name, texts] : t.child) {
        EXPECT_FALSE(texts.contains("big button")) << name;
    }
}

// Width and height of a picture: a PNG's from its header, without decoding it (the atlases are
// large), a JPEG decoded.
std::pair<int, int> pictureSize(const fs::path& file) {
    if (file.extension() != ".png") {
        SDL_Surface* s = IMG_Load(file.c_str());
        const std::pair<int, int> size = s != nullptr ? std::pair{s->w, s->h} : std::pair{0, 0};
        SDL_FreeSurface(s);
        return size;
    }
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    auto big = [&](int at) { return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]; };
    return {big(16), big(20)};
}

// The game's places and the fit test rest on the sizes: the child's pack holds the same files,
// pictures of the same sizes, and the same atlas lists, sounds and data byte for byte.
TEST(PackLooks, TheChildsPackHoldsTheSameFilesAtTheSameSizes) {
    const fs::path labelled = packtest::packDir(), child = PANTRIO_CHILD_PACK_DIR;
    std::set<std::string> files, childFiles;
    for (const auto& [root, into] : {std::pair{labelled, &files}, std::pair{child, &childFiles}}) {
        for (const auto& f : fs::recursive_directory_iterator(root)) {
            if (f.is_regular_file()) {
                into->insert(fs::relative(f.path(), root).generic_string());
            }
        }
    }
    ASSERT_FALSE(files.empty());
    EXPECT_EQ(files, childFiles);
    int differing = 0;
    for (const std::string& f : files) {
        if (!childFiles.contains(f)) {
            continue;
        }
        SCOPED_TRACE(f);
        if (const auto ext = fs::path(f).extension(); ext == ".png" || ext == ".jpg") {
            EXPECT_NE(pictureSize(labelled / f), (std::pair{0, 0}));
            EXPECT_EQ(pictureSize(labelled / f), pictureSize(child / f));
            differing += readFile(labelled / f) != readFile(child / f);
        } else {
            EXPECT_TRUE(readFile(labelled / f) == readFile(child / f)) << "differs between the looks";
        }
    }
    EXPECT_GT(differing, 10);  // the looks do differ
}

}  // namespace
