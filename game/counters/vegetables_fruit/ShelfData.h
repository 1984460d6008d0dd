#pragma once

#include <array>
#include <cstddef>

#include "engine/core/Geometry.h"
#include "game/counters/base/OneByOne.h"
#include "game/counters/base/WeighingScale.h"

// The data of the vegetable and fruit counter: kinds, pictures, words, home points, cells, offsets,
// tags and z-orders. One row a line, in the order the game numbers them (kinds 1..6, cells 0..4).
namespace pantrio::shelf {

inline constexpr int kKinds = 6;
inline constexpr int kCells = 5;
inline constexpr int kMaxItems = 6;
inline constexpr int kMaxWeight = 10;

// ---- tags: a good item is kind x 10 + place, a bad one kind x 100 + place (after placement)
inline constexpr int kPriceCardTag = 700;  // + cell
inline constexpr int kPayButtonTag = 222;

// Only the tags an item can carry: the pay button's 222 names no kind.
[[nodiscard]] constexpr bool isGoodTag(int tag) {
    return tag >= 10 && tag < 70 && tag % 10 < kMaxItems;
}
[[nodiscard]] constexpr bool isBadTag(int tag) {
    return tag >= 100 && tag < 700 && tag % 100 < kMaxItems;
}
// The kind (1..6) an item's tag names, 0 for any other tag.
[[nodiscard]] constexpr int kindOfTag(int tag) {
    if (isGoodTag(tag)) {
        return tag / 10;
    }
    return isBadTag(tag) ? tag / 100 : 0;
}

// ---- drawing order on the layer
inline constexpr int kBackgroundZ = 0;
inline constexpr int kShelfItemZ = 49;
inline constexpr int kShelfFrontZ = 50;
inline constexpr int kCardZ = 51;  // price cards, new badges, the mood icon
inline constexpr int kScaleItemZ = 97;
inline constexpr int kScaleZ = 98;
inline constexpr int kCarriedZ = 99;
inline constexpr int kParticleZ = 101;
inline constexpr int kWordCardZ = 105;

// ---- one item's set-up inside its group
struct ItemLook {
    float rotation = 0;  // degrees, clockwise
    bool flipX = false;
};
using Looks = std::array<ItemLook, kMaxItems>;
inline constexpr ItemLook kTurn10{10, false};
inline constexpr ItemLook kTurnBack14{-14, false};
inline constexpr ItemLook kFlip{0, true};
inline constexpr ItemLook kPlain{};

struct Kind {
    const char* good;  // picture of a good item (a frame of the variant's atlas)
    const char* bad;
    int items;
    bool heavy;        // 2 weight units instead of 1, and the dearer price card
    const char* word;  // word picture (a frame of "Vegetables_Fruit_word.plist")
    const char* sound;
    Looks looks;
};

// An offset that leaves a kind in its home cell.
inline constexpr engine::Point kHome{0, 0};
using Offsets = std::array<engine::Point, kCells>;
using Homes = std::array<engine::Point, kMaxItems>;

struct Variant {
    const char* name;
    const char* atlas;  // "<atlas>.png" / "<atlas>.plist" with the items and backgrounds
    const char* music;
    const char* background;
    const char* shelfFront;
    const char* openingSentence;
    const char* openingSound;
    const char* newGoodsSentence;
    const char* newGoodsSound;
    engine::Rect scaleArea;
    std::array<Kind, kKinds> kinds;
    std::array<Homes, kKinds> homes;
    std::array<Offsets, kKinds> offsets;  // kind's items moved from home into cell 0..4
    std::array<engine::Point, 11> discard;
    std::size_t discardCount;
    int checkoutKind;  // the counter kind the checkout knows
};

inline constexpr Variant kVegetables{
    "vegetables",
    "VegetablesImage",
    "s92bgmusic.mp3",
    "s92BG.png",
    "s92box1.png",
    "s92Sent_1.png",
    "s92lion.mp3",
    "s92Sent_2.png",
    "s92new.mp3",
    {650, 136, 300, 160},
    {{
        {"s92Tomato_2.png", "s92Tomato_1.png", 6, false, "s92tomato.png", "pubtomato.mp3", {}},
        {"s92Onion1.png",
         "s92Onion0002.png",
         5,
         false,
         "s92onion.png",
         "pubonion.mp3",
         {kTurn10, kPlain, kTurn10}},
        {"s92Pumpkin2.png", "s92Pumpkin1.png", 4, true, "s92pumpkin.png", "pubpumpkin.mp3", {}},
        {"s92Potato1.png", "s92Potato2.png", 6, false, "s92potato.png", "pubpotato.mp3", {}},
        {"s92Carrot1.png",
         "s92Carrot0002.png",
         6,
         false,
         "s92carrot.png",
         "pubcarrot.mp3",
         {kFlip, kPlain, kFlip, kPlain, kFlip, kFlip}},
        {"s92Corn2.png",
         "s92Corn1.png",
         5,
         false,
         "s92corn.png",
         "pubcorn.mp3",
         {kPlain, kPlain, kPlain, kTurnBack14}},
    }},
    {{
        {{{107, 667}, {201, 661}, {161, 625}, {117, 585}, {212, 585}, {177, 554}}},
        {{{484, 673}, {610, 651}, {523, 620}, {571, 601}, {545, 564}}},
        {{{849, 675}, {935, 650}, {875, 612}, {965, 568}}},
        {{{849, 668}, {935, 665}, {875, 647}, {965, 604}, {831, 597}, {905, 560}}},
        {{{179, 430}, {101, 405}, {170, 376}, {84, 362}, {104, 326}, {170, 305}}},
        {{{481, 408}, {605, 402}, {529, 378}, {485, 328}, {565, 340}}},
    }},
    {{
        {{kHome, {375, 0}, {750, 0}, {0, -236}, {375, -236}}},
        {{{-375, 0}, kHome, {375, 0}, {-375, -236}, {0, -236}}},
        {{{-770, 0}, {-385, 0}, kHome, {-760, -236}, {-385, -236}}},
        {{{-750, 0}, {-375, 0}, kHome, {-750, -236}, {-375, -236}}},
        {{{0, 236}, {375, 236}, {750, 236}, kHome, {375, 0}}},
        {{{-375, 236}, {0, 236}, {375, 236}, {-375, 0}, kHome}},
    }},
    {{{848, 434},
      {926, 433},
      {887, 398},
      {853, 375},
      {927, 360},
      {889, 336},
      {847, 310},
      {929, 313},
      {907, 388},
      {873, 365},
      {915, 398}}},
    11,
    2,
};

inline constexpr Variant kFruit{
    "fruit",
    "FruitImage",
    "s95bgmusic.mp3",
    "s95Bg.png",
    "s95Bg2.png",
    "s95Sent_1.png",
    "s95lion.mp3",
    "s95Sent_2.png",
    "s95new.mp3",
    {650, 136, 334, 160},
    {{
        {"s95Lemon1.png", "s95Lemon2.png", 5, false, "s95lemon.png", "publemon.mp3", {}},
        {"s95Apple2.png", "s95Apple1.png", 5, false, "s95apple.png", "pubapple.mp3", {}},
        {"S95Orange1.png", "S95Orange0002.png", 5, false, "s95orange.png", "puborange.mp3", {}},
        {"s95Pineapple2.png", "s95Pineapple1.png", 5, true, "s95pineapple.png", "pubpineapple.mp3", {}},
        {"s95Pear1.png", "s95Pear0002.png", 5, false, "s95pear.png", "pubpear.mp3", {}},
        {"s95Banana1.png",
         "s95Banana0002.png",
         5,
         true,
         "s95banana.png",
         "pubbanana.mp3",
         {kFlip, kPlain, kPlain, kPlain, kFlip}},
    }},
    {{
        {{{100, 634}, {171, 625}, {109, 600}, {86, 550}, {160, 565}}},
        {{{474, 656}, {586, 673}, {498, 606}, {546, 606}, {520, 570}}},
        {{{848, 659}, {958, 587}, {896, 641}, {934, 616}, {900, 576}}},
        {{{848, 661}, {958, 607}, {900, 637}, {934, 584}, {896, 565}}},
        {{{105, 392}, {169, 402}, {233, 381}, {104, 348}, {181, 342}}},
        {{{474, 441}, {582, 404}, {498, 394}, {546, 361}, {557, 342}}},
    }},
    {{
        {{kHome, {369, 0}, {740, 0}, {0, -236}, {369, -236}}},
        {{{-369, 0}, kHome, {369, 0}, {-369, -236}, {0, -236}}},
        {{{-729, 0}, {-387, 0}, kHome, {-729, -236}, {-387, -236}}},
        {{{-729, 0}, {-369, 0}, kHome, {-729, -236}, {-369, -236}}},
        {{{0, 236}, {369, 236}, {729, 236}, kHome, {369, 0}}},
        {{{-369, 236}, {0, 236}, {369, 236}, {-369, 0}, kHome}},
    }},
    {{{868, 430}, {978, 429}, {917, 418}, {949, 385}, {908, 365}, {920, 355}, {887, 343}, {953, 312}}},
    8,
    1,
};

// The variant for the chooser's value: 2 fruit, anything else vegetables.
[[nodiscard]] constexpr const Variant& variantFor(int value) {
    return value == 2 ? kFruit : kVegetables;
}

// The kind whose home cell is this cell: cell 2 holds two (kinds 3 and 4).
[[nodiscard]] constexpr bool isHomeCell(const Variant& variant, int kind, int cell) {
    return variant.offsets[kind - 1][cell] == kHome;
}

// ---- the cells
// The touch areas reach over every item a cell can hold (of either variant), so that the word card
// and the way back from the scale serve all of them; the word card sits over the middle of the
// cell's items, like the appear particle. They meet but never overlap, neither each other nor the
// scale (cell 4 ends at the scale's left edge, x 650): what a touch or a drop means is never two
// things at once.
struct Cell {
    engine::Rect area;
    engine::Point wordCard;
    engine::Point flash;
    engine::Point priceCard;
    engine::Point soldOut;
    engine::Point newBadge;
};
inline constexpr std::array<Cell, kCells> kCellTable{{
    {{18, 500, 290, 231}, {148, 712}, {148, 712}, {232, 502}, {166, 637}, {191, 526}},
    {{316, 500, 356, 231}, {536, 719}, {536, 719}, {608, 502}, {542, 637}, {491, 526}},
    {{672, 500, 378, 231}, {915, 719}, {915, 719}, {984, 502}, {924, 637}, {791, 526}},
    {{18, 254, 290, 246}, {164, 470}, {164, 470}, {234, 260}, {152, 388}, {199, 275}},
    {{316, 254, 334, 246}, {540, 470}, {540, 470}, {604, 260}, {534, 388}, {499, 275}},
}};

// The first cell (0..4) whose area holds the point, or -1.
[[nodiscard]] constexpr int cellAt(engine::Point p) {
    for (int cell = 0; cell < kCells; ++cell) {
        if (kCellTable[cell].area.containsPoint(p)) {
            return cell;
        }
    }
    return -1;
}

// ---- the stall's appearance: a kind at a time, growing, with a burst over its cell
inline constexpr OneByOne::Style kAppear{
    2.0f,
    2.0f,
    {"thingAppear.plist", kParticleZ, 1, "pubpopout.wav"},
    OneByOne::Pop::kGrow,
};

// ---- the scale: its three looks (the items on the pan rest lower in each), the number's pulse
inline constexpr WeighingScale::ScaleStyle kScaleStyle{
    {{
        {"s92WeighA_", 11, 185},
        {"s92WeighB_", 2, 167},
        {"s92WeighC_", 2, 140},
    }},
    4,
    0.125f,
    {1.2f, 0.2f, 0.2f},
    nullptr,
};

}  // namespace pantrio::shelf
