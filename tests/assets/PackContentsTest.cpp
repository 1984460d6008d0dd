// The generated pack against the manifest: every entry is there, in the form and format it claims.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "PackFixture.h"

namespace {

namespace fs = std::filesystem;
using assetgen::PlistNode;
using packtest::manifest;
using packtest::numbersIn;
using packtest::packPath;

// Cuts the buffer down to gcount() after reading, so a file shorter than asked gives a shorter
// string without zero padding, and one that cannot be opened gives an empty string. A caller that
// indexes into the result must check its length first.
std::string head(const std::string& relative, std::size_t bytes) {
    std::ifstream in(packPath(relative), std::ios::binary);
    std::string data(bytes, '\0');
    in.read(data.data(), static_cast<std::streamsize>(bytes));
    data.resize(static_cast<std::size_t>(in.gcount()));
    return data;
}

TEST(Pack, ManifestHasNoErrors) {
    // The messages are joined before the check so that one failing run shows the whole list.
    std::string errors;
    for (const auto& e : manifest().errors) {
        errors += e + "\n";
    }
    EXPECT_TRUE(manifest().errors.empty()) << errors;
}

TEST(Pack, HoldsExactlyTheFilesOfTheManifest) {
    std::set<std::string> expected;
    for (const auto& f : manifest().allFiles()) {
        expected.insert(f);
        std::error_code ec;
        EXPECT_GT(fs::file_size(packPath(f), ec), 0u) << f << " is missing or empty";
    }
    for (const auto& entry : fs::recursive_directory_iterator(packtest::packDir())) {
        if (entry.is_regular_file()) {
            // Relative paths with forward slashes on every platform, the form that manifest names
            // such as BuyClothes/image/s98ImgOne use. A native Windows path would not match the
            // set.
            const std::string relative = fs::relative(entry.path(), packtest::packDir()).generic_string();
            EXPECT_TRUE(expected.contains(relative)) << relative << " is in the pack but not in the manifest";
        }
    }
}

TEST(Pack, AtlasListsHoldEveryFrameInsideTheirPicture) {
    for (const auto& atlas : manifest().atlases) {
        // The trace puts the atlas name on failures in this pass. A failed ASSERT below leaves the
        // whole test, so atlases after a broken one are not checked in that run.
        SCOPED_TRACE(atlas.name);
        const auto root = packtest::readPlist(atlas.plistPath());
        ASSERT_TRUE(root) << atlas.plistPath() << " is not a property list";
        ASSERT_EQ(root->type, PlistNode::Type::Dictionary);
        const PlistNode* frames = root->find("frames");
        const PlistNode* metadata = root->find("metadata");
        ASSERT_TRUE(frames != nullptr && metadata != nullptr);
        // Checked together here because the lines below dereference these three lookups directly.
        ASSERT_TRUE(metadata->find("textureFileName") && metadata->find("size") && metadata->find("format"));
        // The list must name its picture bare: a directory in picturePath() is stripped before the
        // comparison.
        EXPECT_EQ(metadata->find("textureFileName")->text, fs::path(atlas.picturePath()).filename().string());
        EXPECT_EQ(metadata->find("format")->text, "2");
        const std::vector<int> size = numbersIn(metadata->find("size")->text);
        ASSERT_EQ(size.size(), 2u);
        // The batch node loads the same picture as a plain file: it must decode at the listed size.
        const auto picture = packtest::pictureSize(atlas.picturePath());
        ASSERT_TRUE(picture) << atlas.picturePath() << " does not decode";
        EXPECT_EQ(picture->first, size[0]);
        EXPECT_EQ(picture->second, size[1]);

        std::set<std::string> listed;
        std::vector<std::vector<int>> rects;
        for (const auto& [name, info] : frames->entries) {
            listed.insert(name);
            const PlistNode* frame = info.find("frame");
            ASSERT_TRUE(frame && info.find("offset") && info.find("rotated") && info.find("sourceSize"))
                << name;
            const std::vector<int> r = numbersIn(frame->text);
            ASSERT_EQ(r.size(), 4u) << name;
            // The right and bottom edges are exclusive, so a frame may touch the border: in a
            // picture 512 wide, a frame 100 wide fits at x = 412 (412 + 100 = 512) and fails at
            // 413.
            EXPECT_TRUE(r[0] >= 0 && r[1] >= 0 && r[0] + r[2] <= size[0] && r[1] + r[3] <= size[1]) << name;
            // Frames are stored upright and untrimmed. That is why the offset must be zero, the
            // source size must equal the rectangle's own size, and r[2] and r[3] can be held
            // against the manifest's width and height without swapping them.
            EXPECT_EQ(info.find("rotated")->text, "false") << name;
            EXPECT_EQ(numbersIn(info.find("offset")->text), (std::vector<int>{0, 0})) << name;
            EXPECT_EQ(numbersIn(info.find("sourceSize")->text), (std::vector<int>{r[2], r[3]})) << name;
            // Looked up in this atlas alone, since the same frame name may also stand in another
            // one.
            const assetgen::PictureEntry* entry = packtest::frameIn(atlas.name, name);
            ASSERT_NE(entry, nullptr) << name << " is listed but not in the manifest";
            EXPECT_EQ(r[2], entry->width) << name;
            EXPECT_EQ(r[3], entry->height) << name;
            // Each frame is compared with those before it, so a pair is tested once. Two
            // rectangles are apart when one ends at or before the start of the other on either
            // axis: {0,0,50,50} and {50,0,30,30} pass because 0 + 50 <= 50.
            for (const auto& other : rects) {
                const bool apart = r[0] + r[2] <= other[0] || other[0] + other[2] <= r[0] ||
                                   r[1] + r[3] <= other[1] || other[1] + other[3] <= r[1];
                EXPECT_TRUE(apart) << name << " overlaps another frame";
            }
            rects.push_back(r);
        }
        // The loop above goes from the list to the manifest; this one goes back, and finds frames
        // that the list leaves out.
        for (const auto& f : atlas.frames) {
            EXPECT_TRUE(listed.contains(f.name)) << f.name << " is missing from " << atlas.plistPath();
        }
    }
}

TEST(Pack, FilePicturesDecodeAtTheirManifestSize) {
    for (const auto& file : manifest().pictures) {
        const auto& p = file.picture;
        const auto size = packtest::pictureSize(p.name);
        ASSERT_TRUE(size) << p.name << " does not decode";
        EXPECT_EQ(*size, (std::pair<int, int>{p.width, p.height})) << p.name;
        // IMG_Load recognises both formats by content, so a PNG saved under a .jpg name would
        // still pass the size check. The leading bytes show what the file really holds.
        const std::string magic = head(p.name, 4);
        if (fs::path(p.name).extension() == ".jpg") {
            // Three bytes only, because the fourth depends on which segment follows the start
            // marker.
            EXPECT_EQ(magic.substr(0, 3), "\xFF\xD8\xFF") << p.name << " is not JPEG data";
        } else {
            EXPECT_EQ(magic, "\x89PNG") << p.name << " is not PNG data";
        }
    }
}

// The music loader picks its decoder by the extension, so the bytes must match it.
TEST(Pack, SoundsHoldTheFormatTheirExtensionPromises) {
    for (const auto& sound : manifest().sounds) {
        const std::string bytes = head(sound.name, 12);
        // Stops on a short file, since the indexing and the substr at offset 8 below need all
        // twelve bytes.
        ASSERT_EQ(bytes.size(), 12u) << sound.name;
        const std::string extension = fs::path(sound.name).extension().string();
        if (extension == ".mp3") {
            // Plain char may be signed, in which case 0xFF would read as -1 and never equal 0xFF
            // in the frame test.
            const auto b0 = static_cast<unsigned char>(bytes[0]);
            const auto b1 = static_cast<unsigned char>(bytes[1]);
            // An MP3 may open with an ID3 tag in front of its first audio frame, so either start
            // is accepted.
            const bool id3 = bytes.substr(0, 3) == "ID3";
            // Frame sync (11 bits set), a defined MPEG version and layer III.
            const bool layer3Frame =
                b0 == 0xFF && (b1 & 0xE0) == 0xE0 && (b1 & 0x18) != 0x08 && (b1 & 0x06) == 0x02;
            // For example, FF FB passes: FB & E0 is E0, FB & 18 is 18 and FB & 06 is 02. FF FD
            // fails, because FD & 06 is 04, which means layer II.
            EXPECT_TRUE(id3 || layer3Frame) << sound.name << " is not MP3 data";
        } else {
            // Any extension other than .mp3 is held to be WAVE: "RIFF", a four-byte length that is
            // not checked, then "WAVE" at offset 8.
            EXPECT_EQ(bytes.substr(0, 4), "RIFF") << sound.name;
            EXPECT_EQ(bytes.substr(8, 4), "WAVE") << sound.name;
        }
        std::error_code ec;
        // More than a header: a few frames or milliseconds of sound.
        EXPECT_GT(fs::file_size(packPath(sound.name), ec), 600u) << sound.name << " holds no sound";
    }
}

TEST(Pack, ParticlesAreShortLightEmittersWithTheirPicture) {
    // Keys a particle file must contain. The values of duration, maxParticles and textureFileName
    // are also read below; for the others presence is enough.
    const std::vector<std::string> keys = {
        "duration",        "maxParticles",     "particleLifespan",        "speed",
        "angle",           "angleVariance",    "startColorRed",           "startColorAlpha",
        "finishColorRed",  "finishColorAlpha", "startParticleSize",       "finishParticleSize",
        "emitterType",     "gravityx",         "sourcePositionVariancex", "sourcePositionVariancey",
        "blendFuncSource", "textureFileName"};
    for (const auto& p : manifest().particles) {
        const auto root = packtest::readPlist(p.name);
        ASSERT_TRUE(root) << p.name;
        for (const auto& key : keys) {
            EXPECT_NE(root->find(key), nullptr) << p.name << " lacks " << key;
        }
        EXPECT_LE(std::stod(root->find("duration")->text), 3.0) << p.name;
        EXPECT_LE(std::stoi(root->find("maxParticles")->text), 200) << p.name;
        // The texture name is resolved from the root of the pack, not from the folder of the
        // particle file.
        EXPECT_TRUE(fs::exists(packPath(root->find("textureFileName")->text))) << p.name;
    }
}

// Names that the scenes load in two forms, or whose frames another scene's atlas must hold.
TEST(Pack, NamesWantedInTwoFormsOrTwoPlacesExistInEach) {
    struct Want {
        const char* name;
        const char* where;  // an atlas, or "file"
    };
    // Names are matched exactly, including case and spaces. S92_price2.png as a frame and
    // s92_price2.png as a file are two different entries, so do not merge their spelling. A
    // picture wanted in several places has a row for each: s90001.png has three.
    const std::vector<Want> wants = {
        {"s90001.png", "file"},
        {"s90001.png", "s94Word"},
        {"s90001.png", "s93pics"},
        {"s93soldout.png", "file"},
        {"s93soldout.png", "Vegetables_Fruit_Scene"},
        {"S92_price2.png", "Vegetables_Fruit_Scene"},
        {"s92_price2.png", "file"},
        {"PuSent_its enough.png", "file"},
        {"s92icon_new.png", "file"},
        {"s92WeighA_0002.png", "s94SeaFoodImg"},
        {"s92WeighB_0002.png", "s94SeaFoodImg"},
        {"s92WeighC_0002.png", "s94SeaFoodImg"},
        {"s92WeighNO_10.png", "s94SeaFoodImg"},
        {"s92WeighNO_0.png", "Vegetables_Fruit_Scene"},
        {"s92WeighA_0011.png", "Vegetables_Fruit_Scene"},
        {"s92LionWait_.png", "pubLionAnimation"},
    };
    std::set<std::string> files;
    for (const auto& f : manifest().allFiles()) {
        files.insert(f);
    }
    // Maps a frame name to the names of the atlases that hold it, so one lookup answers for a
    // frame that lives in several.
    const auto frames = manifest().frameAtlases();
    for (const Want& w : wants) {
        // The std::string makes this a comparison of text; two char pointers would be compared by
        // address.
        if (std::string(w.where) == "file") {
            EXPECT_TRUE(files.contains(w.name)) << w.name << " as a file";
        } else {
            const auto it = frames.find(w.name);
            const bool there = it != frames.end() &&
                               std::find(it->second.begin(), it->second.end(), w.where) != it->second.end();
            EXPECT_TRUE(there) << w.name << " as a frame of " << w.where;
        }
    }
}

// Frame sequences the scenes play by base name and count: every number up to the count is there.
TEST(Pack, FrameSequencesAreCompleteInTheAtlasOfTheirScene) {
    // Both ends are included: 0 to 10 asks for eleven pictures. The format takes one number,
    // printf style.
    struct Sequence {
        const char* format;
        int from, to;
        const char* atlas;
    };
    // Zeros written into a format are fixed text, unlike %04d, which pads. s90Balloon000%d.png
    // gives s90Balloon0007.png for 7 but would gain a digit at 10, whereas s92WeighA_%04d.png
    // gives s92WeighA_0011.png for 11. A sequence that grows past 9 needs the padded form to keep
    // its width.
    const std::vector<Sequence> sequences = {
        {"Unitpage_Lion%d.png", 1, 3, "mainSceneImg"},
        {"s90LionPush%d.png", 1, 4, "s90lion"},
        {"s90LionPushB%d.png", 1, 16, "s90lion"},
        {"s90Balloon000%d.png", 1, 7, "s90lion"},
        {"s91LionPush%d.png", 1, 4, "s91vornMain"},
        {"s92LionWait%d.png", 1, 10, "pubLionAnimation"},
        {"s92LionYes%d.png", 1, 10, "pubLionAnimation"},
        {"s92LionNo%d.png", 1, 13, "pubLionAnimation"},
        {"s92LionSay%d.png", 1, 15, "pubLionAnimation"},
        {"s92WeighA_%04d.png", 1, 11, "Vegetables_Fruit_Scene"},
        {"s92WeighB_%04d.png", 1, 2, "Vegetables_Fruit_Scene"},
        {"s92WeighC_%04d.png", 1, 2, "Vegetables_Fruit_Scene"},
        {"s92WeighNO_%d.png", 0, 10, "Vegetables_Fruit_Scene"},
        {"s92Icon_Unhappy%d.png", 1, 2, "Vegetables_Fruit_Scene"},
        {"s97_%d.png", 1, 10, "s97ImgOne"},
        {"s97digital%d.png", 1, 10, "s97ImgWord"},
        {"s97Button_%da.png", 0, 9, "s97ImgOne"},
        {"s97Button_%db.png", 0, 9, "s97ImgOne"},
        {"s97_Note%d.png", 1, 4, "s97ImgOne"},
        {"s97LionGift%d.png", 1, 4, "s97ImgTwo"},
        {"s97Lionveg%d.png", 1, 4, "s97ImgTwo"},
        {"s97Sent_%d.png", 1, 6, "s97ImgWord"},
        {"p94pao000%d.png", 1, 2, "s94SeaFoodImg"},
        {"s94hua000%d.png", 1, 4, "s94SeaFoodImg"},
        {"s93_3_obj%d.png", 1, 5, "s93pics"},
        {"s93_2_effect%d.png", 1, 3, "s93pics"},
        {"s96toy%d.png", 1, 8, "s96ImgWord"},
        {"s96shadow%d.png", 1, 8, "s96ImgWord"},
        {"s96price%d.png", 1, 3, "s96ImgOne"},
        {"s98clothes%ds.png", 1, 8, "BuyClothes/image/s98ImgOne"},
        {"s98word%d.png", 1, 8, "BuyClothes/image/s98ImgWord"},
        {"u13wait%d.png", 1, 10, "TestLions"},
        {"s65say%d.png", 1, 11, "TestLions"},
        {"s98Img%04d.png", 1, 38, "PantrioTestPics"},
        {"s98%04d.png", 1, 38, "PantrioTestPics"},
        {"s116scene%d.png", 1, 5, "PantrioTestPics"},
    };
    for (const Sequence& s : sequences) {
        for (int n = s.from; n <= s.to; ++n) {
            const std::string name = assetgen::formatNumbered(s.format, n);
            // EXPECT rather than ASSERT, so one run names each missing number. The frame must be
            // in the given atlas; a copy in another does not count.
            EXPECT_NE(packtest::frameIn(s.atlas, name), nullptr) << name << " in " << s.atlas;
        }
    }
}

}  // namespace
