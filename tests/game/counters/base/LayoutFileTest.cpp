// A counter's layout file: its pictures and named point lists, and what a short, broken or missing
// file gives.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/engine/Engine.h"
#include "engine/resources/FileUtils.h"
#include "game/counters/base/LayoutFile.h"
#include "tests/support/Sim.h"

namespace pantrio::test {
namespace {

using Strings = std::vector<std::string>;

// A file of the writable folder, where the engine finds it after the pack.
struct LayoutSim {
    Sim sim;
    // The place in the log from which logs() reads. A test that calls LayoutFile::read itself,
    // without put(), has to set it first.
    std::size_t mark = 0;
    // Writes the text under the name, then reads it back by the same name, so each test goes
    // through a real file and the engine's own lookup.
    LayoutFile put(const std::string& name, const std::string& text) {
        // The unnamed stream closes at the end of this statement, so the whole text is on disk
        // before the read below opens it.
        std::ofstream(sim.engine().files().writablePath() + name) << text;
        // Taken after the write and before the read, so logs() covers the lines of the read and of
        // every later call on the layout.
        mark = sim.mark();
        return LayoutFile::read(name);
    }
    // Nothing is used up by a call: a second one gives the earlier lines again, followed by any
    // new ones.
    Strings logs() { return sim.logs(mark); }
};

// The body has to be the whole root element, which lets a test choose a root other than a
// dictionary.
std::string plist(const std::string& body) {
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0">)" + body + "</plist>";
}

// Both values are passed as complete elements, not bare numbers, so that one point can mix types,
// as in an integer 520 beside a string 620.
std::string point(const std::string& x, const std::string& y) {
    return "<dict><key>xx</key>" + x + "<key>yy</key>" + y + "</dict>";
}

TEST(LayoutFile, ReadsThePicturesAndEveryNamedListWithNumbersAsTextsOrNumbers) {
    LayoutSim s;
    const LayoutFile layout = s.put(
        "shelf.plist", plist("<dict><key>infoAry</key><array>"
                             "<dict><key>tag</key><string>3</string><key>img_x</key><string>571</string>"
                             "<key>img_y</key><integer>491</integer><key>zOrder</key><string>5</string>"
                             "<key>img</key><string>s96box.png</string></dict>"
                             "<dict><key>tag</key><integer>1</integer><key>img_x</key><string>640</string>"
                             "<key>img_y</key><string>384</string><key>zOrder</key><string>1</string>"
                             "<key>img</key><string>s96bg.png</string></dict>"
                             "</array><key>toysPositionAry</key><array>" +
                             point("<string>300</string>", "<string>620</string>") +
                             point("<integer>520</integer>", "<string>620</string>") +
                             "</array><key>title</key><string>not a list</string></dict>"));
    EXPECT_EQ(s.logs(), Strings{});
    ASSERT_EQ(layout.pictures().size(), 2u);
    // The box has the higher tag and z-order of the two (3 and 5 against 1 and 1) yet comes first,
    // so sorting by either would fail here.
    const LayoutFile::Picture& box = layout.pictures()[0];
    EXPECT_EQ(box.tag, 3);
    // 571 is written as a string and 491 as an integer; both have to come out as plain
    // coordinates.
    EXPECT_EQ(box.position, engine::Point(571, 491));
    EXPECT_EQ(box.z, 5);
    EXPECT_EQ(box.frame, "s96box.png");
    EXPECT_EQ(layout.pictures()[1].frame, "s96bg.png") << "in file order";
    EXPECT_EQ(layout.points("toysPositionAry"),
              (std::vector<engine::Point>{engine::Point(300, 620), engine::Point(520, 620)}));
    EXPECT_EQ(layout.point("toysPositionAry", 1), engine::Point(520, 620));
    // The key exists but holds a string. It reads as an empty list, and the log check at the end
    // shows that asking for it adds no line.
    EXPECT_TRUE(layout.points("title").empty());
    // Two entries for two needed: an exact count is enough, so the result is true and nothing is
    // logged.
    EXPECT_TRUE(layout.logShortfall("toysPositionAry", 2));
    EXPECT_EQ(s.logs(), Strings{});
}

TEST(LayoutFile, AShortListReadsAsTheOriginPastItsEndAndSaysSoInOneLine) {
    LayoutSim s;
    const LayoutFile layout = s.put(
        "short.plist", plist("<dict><key>toysPositionAry</key><array>" +
                             point("<string>300</string>", "<string>620</string>") + "</array></dict>"));
    EXPECT_TRUE(layout.pictures().empty());
    EXPECT_EQ(layout.point("toysPositionAry", 0), engine::Point(300, 620));
    // One past the end, far past it, and below zero: an index out of range on either side gives
    // the origin and does not read outside the list.
    for (int index : {1, 7, -1}) {
        EXPECT_EQ(layout.point("toysPositionAry", index), engine::Point()) << index;
    }
    EXPECT_EQ(layout.point("coinPositionAry", 0), engine::Point()) << "a list the file lacks";
    // The two lines expected below come from these calls. The lookups out of range above were
    // silent, so a counter learns of a short list only by asking here.
    EXPECT_FALSE(layout.logShortfall("toysPositionAry", 8));
    EXPECT_FALSE(layout.logShortfall("coinPositionAry", 10));
    EXPECT_EQ(s.logs(), (Strings{"short.plist: \"toysPositionAry\" has 1 entries, 8 needed",
                                 "short.plist: \"coinPositionAry\" has 0 entries, 10 needed"}));
}

TEST(LayoutFile, ABrokenMissingOrOddFileGivesAnEmptyLayoutAndOneLine) {
    struct Case {
        const char* name;
        const char* text;  // null: no file
        const char* line;  // what the one log line holds
    };
    // In turn: text cut off inside a tag, a file with no text, no file at all, and well-formed XML
    // whose root is an array.
    const Case cases[] = {
        {"broken.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>infoAry</key><arr",
         "broken.plist"},
        {"empty.plist", "", "empty.plist"},
        {"absent.plist", nullptr, "absent.plist"},
        {"array.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>",
         "array.plist: not a dictionary"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutSim s;
        // The case without a file never calls put(), so the mark is set here too; otherwise lines
        // logged before the read could be counted.
        s.mark = s.sim.mark();
        // A null text skips the write, while an empty text still creates a file, which keeps
        // "absent" and "empty" two different cases.
        const LayoutFile layout = c.text != nullptr ? s.put(c.name, c.text) : LayoutFile::read(c.name);
        EXPECT_TRUE(layout.pictures().empty());
        EXPECT_TRUE(layout.points("toysPositionAry").empty());
        EXPECT_EQ(layout.point("toysPositionAry", 0), engine::Point());
        // Collected after the lookups, so the single line also shows that asking an empty layout
        // for pictures and points logs nothing more.
        const Strings lines = s.logs();
        // Has to stop the test on failure, since the next check reads lines[0].
        ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
        EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
    }
}

TEST(LayoutFile, AValueThatIsNotANumberLeavesItsPictureOutOrItsPointToTheFallbackInOneLine) {
    LayoutSim s;
    // The four number fields of a picture that is kept; the entry adds only its frame name.
    const std::string good =
        "<key>tag</key><string>1</string><key>img_x</key><string>640</string>"
        "<key>img_y</key><string>384</string><key>zOrder</key><string>0</string>";
    // Picture entry 1 has two bad numbers and entry 2 lacks its zOrder. Of the four points only
    // entry 0 is good; each of the others breaks in its own way.
    const LayoutFile layout = s.put(
        "odd.plist",
        plist("<dict><key>infoAry</key><array>"
              "<dict>" +
              good +
              "<key>img</key><string>s96bg.png</string></dict>"
              "<dict><key>tag</key><string>3</string><key>img_x</key><string>5x1</string>"
              "<key>img_y</key><string>ten</string><key>zOrder</key><string>2</string>"
              "<key>img</key><string>s96box3.png</string></dict>"
              "<dict><key>tag</key><string>5</string><key>img_x</key><string>133</string>"
              "<key>img_y</key><real> 1126.0 </real><key>img</key><string>s96list.png</string></dict>"
              "</array><key>toysPositionAry</key><array>" +
              point("<string>420</string>", "<string>610</string>") + point("<string></string>", "<true/>") +
              point("<real>-20.5</real>", "<string>99999999999</string>") +
              point("<integer>1020</integer>", "<string>+390</string>") + "</array></dict>"));
    EXPECT_TRUE(layout.loaded());
    // A list still counts as present when some of its entries are left out or broken; only a key
    // the file does not hold gives false.
    EXPECT_TRUE(layout.has("infoAry"));
    EXPECT_TRUE(layout.has("toysPositionAry"));
    EXPECT_FALSE(layout.has("coinPositionAry"));
    ASSERT_EQ(layout.pictures().size(), 1u) << "the box (two bad numbers) and the list (no z) are left out";
    EXPECT_EQ(layout.pictures()[0].frame, "s96bg.png");
    // Differs from the origin and from the points in the file, so a returned fallback cannot be
    // mistaken for a default or a value that was read.
    const engine::Point fallback{7, 8};
    EXPECT_EQ(layout.point("toysPositionAry", 0, fallback), engine::Point(420, 610));
    EXPECT_EQ(layout.point("toysPositionAry", 1, fallback), fallback);
    // The fallback replaces the whole point: x is a usable -20.5 here, but it is dropped together
    // with the y that does not fit.
    EXPECT_EQ(layout.point("toysPositionAry", 2, fallback), fallback) << "past the range of a whole number";
    EXPECT_EQ(layout.point("toysPositionAry", 3, fallback), fallback) << "a plus sign is not a number's";
    EXPECT_EQ(layout.point("toysPositionAry", 4, fallback), fallback) << "past the end";
    EXPECT_EQ(layout.point("toysPositionAry", 1), engine::Point()) << "without a fallback, the origin";
    // Pictures are dropped but points are not, because callers ask for points by index: without
    // entry 1, entry 3 would answer for index 2.
    EXPECT_EQ(layout.points("toysPositionAry").size(), 4u) << "a broken point keeps its place";
    // Entries are numbered from 0. Each faulty entry has one line, even entry 1 of the pictures
    // with its two bad numbers, and asking twice for point 1 adds none.
    EXPECT_EQ(s.logs(),
              (Strings{
                  "odd.plist: \"infoAry\" entry 1: \"img_x\" is not a number (\"5x1\")",
                  "odd.plist: \"infoAry\" entry 2: \"zOrder\" is missing",
                  "odd.plist: \"toysPositionAry\" entry 1: \"xx\" is not a number (\"\")",
                  "odd.plist: \"toysPositionAry\" entry 2: \"yy\" is not a number (\"99999999999\")",
                  "odd.plist: \"toysPositionAry\" entry 3: \"yy\" is not a number (\"+390\")",
              }));
}

TEST(LayoutFile, AFractionIsCutToAWholeNumber) {
    LayoutSim s;
    const LayoutFile layout = s.put(
        "fraction.plist", plist("<dict><key>toysPositionAry</key><array>" +
                                point("<real>610.75</real>", "<real>-20.5</real>") + "</array></dict>"));
    // The cut is towards zero: 610.75 gives 610 where rounding would give 611, and -20.5 gives -20
    // where rounding down would give -21. The fallback {1, 1} would show up if a fraction counted
    // as a bad number.
    EXPECT_EQ(layout.point("toysPositionAry", 0, {1, 1}), engine::Point(610, -20));
    EXPECT_EQ(s.logs(), Strings{});
}

}  // namespace
}  // namespace pantrio::test
