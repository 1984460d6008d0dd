// The toy and clothes counters with a poor layout file: a key missing, a short list of shelf places,
// a place that is not a number, no file at all. Each says so in the log and the shelf still plays a
// whole visit: every good on a place of its own, the list boxed and paid.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "tests/game/counters/PackWithFile.h"
#include "tests/game/counters/ToysClothesFixture.h"

namespace pantrio::test {
namespace {

constexpr const char* kLayout = "s96InfoList.plist";

std::string plist(const std::string& body) {
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)" + body + "</dict></plist>";
}

std::string place(const std::string& x, int y) {
    return "<dict><key>xx</key><string>" + x + "</string><key>yy</key><integer>" + std::to_string(y) +
           "</integer></dict>";
}

// The box and the list paper, as the pack has them.
const std::string kPieces =
    "<key>infoAry</key><array>"
    "<dict><key>tag</key><integer>3</integer><key>img_x</key><integer>571</integer><key>img_y</key>"
    "<integer>191</integer><key>zOrder</key><integer>2</integer><key>img</key><string>s96box3.png</string></"
    "dict>"
    "<dict><key>tag</key><integer>5</integer><key>img_x</key><integer>133</integer><key>img_y</key>"
    "<integer>1126</integer><key>zOrder</key><integer>1</integer><key>img</key><string>s96list.png</string></"
    "dict>"
    "</array>";

// Two rows of four places (a little off the pack's), the first place's x as given when it is.
std::string places(int count, const std::string& firstX = "") {
    std::string out = "<key>toysPositionAry</key><array>";
    for (int i = 0; i < count; ++i) {
        out += place(i == 0 && !firstX.empty() ? firstX : std::to_string(400 + 200 * (i % 4)),
                     i < 4 ? 600 : 380);
    }
    return out + "</array>";
}

struct Poor {
    const char* what;
    std::optional<std::string> file;
    std::string line;  // a log line that says what is wrong
    bool pieces;       // the box and the list paper are there
};

TEST(ToysClothesLayout, APoorLayoutFileIsSaidInTheLogAndTheShelfStillPlaysAWholeVisit) {
    const Poor cases[] = {
        {"no scene pieces", plist(places(8)), "s96InfoList.plist: no \"infoAry\", so no scene pieces", false},
        {"three places", plist(kPieces + places(3)),
         "s96InfoList.plist: \"toysPositionAry\" has 3 entries, 8 needed", true},
        {"a place not a number", plist(kPieces + places(8, "4o0")),
         "s96InfoList.plist: \"toysPositionAry\" entry 0: \"xx\" is not a number (\"4o0\")", true},
        {"no places", plist(kPieces), "s96InfoList.plist: \"toysPositionAry\" has 0 entries, 8 needed", true},
        {"no file", std::nullopt, "s96InfoList.plist", false},
    };
    for (const Shelf which : {Shelf::Toys, Shelf::Clothes}) {
        for (const Poor& c : cases) {
            SCOPED_TRACE(std::string(nameOf(which)) + ", " + c.what);
            const PackWithFile pack(kLayout, c.file);
            Shop s(which, pack.options());
            const std::vector<std::string> logs = s.sim.logs();
            EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [&](const std::string& l) {
                return l.find(c.line) != std::string::npos;
            })) << testing::PrintToString(logs);
            EXPECT_EQ(s.childByTag(toys_clothes::kBoxTag).has_value(), c.pieces);
            s.waitUntilOpen();
            std::set<std::pair<float, float>> spots;
            for (const int k : s.onShelf()) {
                spots.insert({s.itemAt(k).x, s.itemAt(k).y});
            }
            EXPECT_EQ(spots.size(), s.onShelf().size()) << "two goods on one place";
            const std::vector<int> list = s.listed();
            ASSERT_EQ(list.size(), static_cast<std::size_t>(s.row().listRows));
            for (const int k : list) {
                s.moveItem(k, kIntoBox, 0.7);
            }
            s.advance(4);
            const int coins = s.counter().coinCount();
            const std::size_t mark = s.sim.mark();
            s.tap(kCounterPayButton);
            s.sim.advance(0.6);
            EXPECT_EQ(checkoutBill(s.sim, mark), expectedBill(coins, s.row().kind));
        }
    }
}

}  // namespace
}  // namespace pantrio::test
