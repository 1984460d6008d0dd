// The data files and picture sizes against the scenes that use them: positions that make the scenes
// play on the 1280 x 768 design area, and touch targets a child's finger can hit.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "PackFixture.h"

namespace {

using assetgen::PlistNode;
using packtest::frameIn;
using packtest::manifest;

const assetgen::PictureEntry* anyFrame(const std::string& name) {
    for (const auto& a : manifest().atlases) {
        if (const auto* f = frameIn(a.name, name)) {
            return f;
        }
    }
    return nullptr;
}

const assetgen::PictureEntry* filePicture(const std::string& name) {
    for (const auto& p : manifest().pictures) {
        if (p.picture.name == name) {
            return &p.picture;
        }
    }
    return nullptr;
}

double number(const PlistNode& dict, const std::string& key) {
    const PlistNode* v = dict.find(key);
    return v == nullptr ? std::nan("") : std::stod(v->text);
}

struct Box {
    double x0, y0, x1, y1;
    [[nodiscard]] bool contains(double x, double y) const { return x > x0 && x < x1 && y > y0 && y < y1; }
    [[nodiscard]] bool overlaps(const Box& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
};

Box boxAt(double x, double y, double w, double h) {
    return Box{x - w / 2, y - h / 2, x + w / 2, y + h / 2};
}

// The tank's height as the seafood counter places it (its scene layout).
constexpr double kTankY = 507;

TEST(Layout, TankAnimalsSwimWhereTheNetReachesAndFitTheSmallGlass) {
    const auto list = packtest::readPlist("s94animalsList.plist");
    ASSERT_TRUE(list && list->type == PlistNode::Type::Array);
    const auto* tank = frameIn("s94SeaFoodImg", "s94bigpot.png");
    const auto* glass = frameIn("s94SeaFoodImg", "s94pot0001.png");
    ASSERT_TRUE(tank && glass);
    // The list's small-glass x is x * 392 / 744: the containers must have those widths.
    EXPECT_EQ(tank->width, 744);
    EXPECT_EQ(glass->width, 392);
    const double tankBottom = kTankY - tank->height / 2.0;
    const std::set<int> firstMoveRight = {101, 103, 104, 106};

    std::set<int> kinds;
    for (const PlistNode& a : list->items) {
        const int tag = static_cast<int>(number(a, "tag"));
        SCOPED_TRACE("animal " + std::to_string(tag));
        EXPECT_TRUE(kinds.insert(tag).second) << "kind listed twice";
        for (const char* key :
             {"tag", "x", "y", "small_y ", "cout", "image-n", "animation", "scale", "flip"}) {
            EXPECT_NE(a.find(key), nullptr) << "no key \"" << key << "\"";
        }
        if (a.find("image-n") == nullptr || a.find("animation") == nullptr || a.find("flip") == nullptr) {
            continue;
        }
        const auto* picture = frameIn("s94SeaFoodImg", a.find("image-n")->text);
        ASSERT_NE(picture, nullptr) << a.find("image-n")->text << " is not in s94SeaFoodImg";
        for (int k = 1; k <= static_cast<int>(number(a, "cout")); ++k) {
            EXPECT_NE(frameIn("s94SeaFoodImg", a.find("animation")->text + std::to_string(k) + ".png"),
                      nullptr)
                << k;
        }
        // Pictures face left: an animal whose first move is to the right starts flipped.
        EXPECT_EQ(a.find("flip")->text == "true", firstMoveRight.contains(tag));

        const double x = number(a, "x"), y = number(a, "y"), w = picture->width;
        // Inside the turning margins of a 744 tank (20 right, 10 left) and of the 392 glass (3, 3).
        EXPECT_TRUE(x > w / 2 + 10 && x < 744 - w / 2 - 20) << "x " << x;
        const double glassX = x * 392 / 744;
        EXPECT_TRUE(glassX >= w / 2 + 3 && glassX <= 392 - w / 2 - 3) << "glass x " << glassX;
        // The water a touch can aim the net at: 390 < y < 649 on screen.
        EXPECT_TRUE(tankBottom + y > 390 && tankBottom + y < 649) << "screen y " << tankBottom + y;
        // At rest in the glass, below the height at which a lifted animal counts as taken out.
        const double smallY = number(a, "small_y ");
        EXPECT_TRUE(smallY > 0 && smallY < 100) << "small_y " << smallY;
    }
    EXPECT_EQ(kinds, (std::set<int>{101, 102, 103, 104, 105, 106, 107, 108, 109}));
}

TEST(Layout, CheckoutCoinsLieInTheWalletAndSlotsInTheDrawer) {
    const auto info = packtest::readPlist("s97InfoList.plist");
    ASSERT_TRUE(info);
    std::map<int, const PlistNode*> byTag;
    for (const PlistNode& e : info->find("infoAry")->items) {
        for (const char* key : {"tag", "img_x", "img_y", "zOrder", "img"}) {
            ASSERT_NE(e.find(key), nullptr) << key;
            EXPECT_EQ(e.find(key)->type, PlistNode::Type::String) << key << " is read as a text";
        }
        byTag[std::stoi(e.find("tag")->text)] = &e;
        const std::string img = e.find("img")->text;
        EXPECT_TRUE(frameIn("s97ImgOne", img) || frameIn("s97ImgTwo", img) || frameIn("s97ImgWord", img))
            << img << " is in none of the checkout's atlases";
    }
    for (int tag : {1, 3, 4, 5, 7, 8, 9, 10, 11, 12, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}) {
        EXPECT_TRUE(byTag.contains(tag)) << "no piece with tag " << tag;
    }
    ASSERT_TRUE(byTag.contains(4) && byTag.contains(7));
    auto pieceBox = [&](int tag, double stretch) {
        const PlistNode& e = *byTag[tag];
        const auto* f = anyFrame(e.find("img")->text);
        return boxAt(number(e, "img_x"), number(e, "img_y"), f->width * stretch, f->height);
    };
    const Box wallet = pieceBox(7, 1.0);
    const Box drawer = pieceBox(4, 1.25);  // the drawer is stretched like the background

    const auto& coins = info->find("coinPositionAry")->items;
    ASSERT_EQ(coins.size(), 10u);
    for (const PlistNode& c : coins) {
        const double x = number(c, "xx"), y = number(c, "yy");
        // Closing the wallet removes the coins left of x = 400: every unpaid coin must be there.
        EXPECT_LT(x, 400);
        EXPECT_TRUE(wallet.contains(x, y)) << x << "," << y;
    }
    const auto& slots = info->find("coinShadowPositionAry")->items;
    ASSERT_GE(slots.size(), 10u);
    const auto* slot = frameIn("s97ImgOne", "s97_Drawerpot.png");
    ASSERT_NE(slot, nullptr);
    for (std::size_t i = 0; i < 10; ++i) {
        const double x = number(slots[i], "xx"), y = number(slots[i], "yy");
        EXPECT_GE(x, 400) << "a paid coin would go with the wallet";
        EXPECT_TRUE(drawer.contains(x, y)) << x << "," << y;
        for (std::size_t j = 0; j < i; ++j) {
            const double d = std::hypot(x - number(slots[j], "xx"), y - number(slots[j], "yy"));
            EXPECT_GE(d, slot->width) << "slots " << j << " and " << i << " overlap";
        }
    }
    // The number keys do not cover each other.
    for (int a = 21; a <= 30; ++a) {
        for (int b = a + 1; b <= 30; ++b) {
            EXPECT_FALSE(pieceBox(a, 1.0).overlaps(pieceBox(b, 1.0))) << "keys " << a << " and " << b;
        }
    }
}

TEST(Layout, ToyAndClothesShelfPlacesAreApartAndClearOfTheBox) {
    const auto info = packtest::readPlist("s96InfoList.plist");
    ASSERT_TRUE(info);
    std::set<int> tags;
    for (const PlistNode& e : info->find("infoAry")->items) {
        tags.insert(static_cast<int>(number(e, "tag")));
        // Both counters read this file, so its pieces live in the atlas both load.
        EXPECT_NE(frameIn("s96ImgOne", e.find("img")->text), nullptr) << e.find("img")->text;
    }
    for (int tag : {1, 3, 4, 5}) {
        EXPECT_TRUE(tags.contains(tag)) << "no piece with tag " << tag;
    }
    const auto& places = info->find("toysPositionAry")->items;
    ASSERT_EQ(places.size(), 8u);
    double itemSide = 0;
    for (int k = 1; k <= 8; ++k) {
        for (const auto* f :
             {frameIn("s96ImgWord", "s96toy" + std::to_string(k) + ".png"),
              frameIn("BuyClothes/image/s98ImgOne", "s98clothes" + std::to_string(k) + ".png")}) {
            ASSERT_NE(f, nullptr) << k;
            itemSide = std::max({itemSide, static_cast<double>(f->width), static_cast<double>(f->height)});
        }
    }
    for (const double shift : {0.0, 30.0}) {  // toys at (xx, yy), clothes at (xx + 30, yy)
        std::vector<Box> boxes;
        for (const PlistNode& p : places) {
            const double x = number(p, "xx") + shift, y = number(p, "yy");
            const Box b = boxAt(x, y, itemSide, itemSide);
            EXPECT_TRUE(b.x0 >= 0 && b.x1 <= 1280 && b.y0 >= 0 && b.y1 <= 768) << x << "," << y;
            // A drop inside 430 < x < 720, y < 220 packs the item: no shelf place may count as one.
            EXPECT_FALSE(x > 430 && x < 720 && y < 220) << x << "," << y;
            EXPECT_GE(x - 170 - 110, 0) << "the word card would leave the screen";
            for (const Box& other : boxes) {
                EXPECT_FALSE(b.overlaps(other)) << x << "," << y;
            }
            boxes.push_back(b);
        }
    }
}

TEST(Layout, DepartmentStripFitsItsContentAndTheDigitStripIsExact) {
    double x = 100;  // the first picture's x; each next one 100 after the previous picture
    for (int n = 1; n <= 6; ++n) {
        const auto* item = filePicture("select/item" + std::to_string(n) + ".png");
        ASSERT_NE(item, nullptr) << n;
        x += item->width + (n < 6 ? 100 : 0);
        EXPECT_LE(50 + item->height, 768) << n;
    }
    EXPECT_LE(x, 5620) << "the last department runs past the strip's content";
    const auto* digits = filePicture("winGame/number1.png");
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->width, 33);
    EXPECT_EQ(digits->height, 500);  // ten digits of 50, nine at the top
}

// What a child touches must be big enough for a finger: about 56 points along its longer side and
// 40 along its shorter one. Not 56 both ways: the goods that come into the stall's top-left cell lie
// as little as 43 points below the back button's middle, so the button and those goods share the
// height between them (PackFitTest checks that they do not overlap).
TEST(Layout, TouchTargetsAreFingerSized) {
    const std::vector<std::string> frames = {
        "biscuitBigbutton.png", "s92Tomato_2.png", "s92Carrot1.png",    "s92Corn1.png",
        "s92Onion1.png",        "s92Pumpkin2.png", "s92Potato1.png",    "S95Orange1.png",
        "s95Pineapple2.png",    "s95Apple2.png",   "s95Lemon1.png",     "s95Banana1.png",
        "s97_Mouny.png",        "s93food1.png",    "s93food8.png",      "s93foodcover.png",
        "s93_3_obj1.png",       "s93back.png",     "s96toy1.png",       "s98clothes2.png",
        "s98Img0001.png",       "s94net0003.png",  "s94crab_swim1.png", "s94clam_swim1.png"};
    const std::vector<std::string> files = {"pubback.png",     "s92Button1.png", "starBt.png",
                                            "shipinBt.png",    "pubmune.png",    "winGame/jixujixing.png",
                                            "select/item1.png"};
    auto check = [](const std::string& name, const assetgen::PictureEntry* p) {
        ASSERT_NE(p, nullptr) << name;
        EXPECT_GE(std::max(p->width, p->height), 56) << name;
        EXPECT_GE(std::min(p->width, p->height), 40) << name;
    };
    for (const auto& f : frames) {
        check(f, anyFrame(f));
    }
    for (const auto& f : files) {
        check(f, filePicture(f));
    }
}

}  // namespace
