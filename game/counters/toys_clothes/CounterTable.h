#pragma once

#include <array>
#include <cstddef>

#include "engine/core/Geometry.h"

namespace pantrio::toys_clothes {

// The toy and the clothes counter play by the same rules; this file holds the numbers both use and,
// in `kCounters`, every point where the clothes counter differs. Items are numbered k = 1..8.
inline constexpr int kItems = 8;

// Tags of the layer's children.
inline constexpr int kBackgroundTag = 1;
inline constexpr int kBoxTag = 3;
inline constexpr int kBoxFrontTag = 4;
inline constexpr int kListPaperTag = 5;
inline constexpr int kSignTag = 6;
inline constexpr int kBoxGlowTag = 7;
inline constexpr int kItemTag = 20;        // 20 + k the item on the shelf
inline constexpr int kShadowTag = 30;      // 30 + k its shelf shadow
inline constexpr int kPriceTag = 40;       // 40 + k its price tag, or the sold-out sign
inline constexpr int kWordCardTag = 50;    // 50 + k its word card
inline constexpr int kCardBackTag = 60;    // 60 + k the word card's background
inline constexpr int kTickTag = 70;        // 70 + k its tick on the list
inline constexpr int kSilhouetteTag = 80;  // 80 + k its silhouette on the list
inline constexpr int kBadgeTag = 90;       // 90 + k its new-badge

// z-orders.
inline constexpr int kItemZ = 21;
inline constexpr int kShadowZ = 10;
inline constexpr int kPriceZ = 22;
inline constexpr int kCardZ = 70;
inline constexpr int kCardBackZ = 69;
inline constexpr int kListZ = 2;
inline constexpr int kCarriedZ = 66;
inline constexpr int kBoxedShadowZ = 3;
inline constexpr int kParticleZ = 1;
inline constexpr int kPackFlashZ = 99;

// Coins of item k (index k - 1), and the shelf price tag that says so.
inline constexpr std::array<int, kItems> kPrices{3, 2, 2, 2, 2, 1, 1, 1};
inline constexpr std::array<const char*, 4> kPriceFrames{"", "s96price1.png", "s96price2.png",
                                                         "s96price3.png"};
[[nodiscard]] constexpr int priceOf(int k) {
    return k >= 1 && k <= kItems ? kPrices[static_cast<std::size_t>(k - 1)] : 0;
}

// The shelf shadow's width of item k (index k - 1).
inline constexpr std::array<float, kItems> kShadowScaleX{1, 1.5f, 1.3f, 1.3f, 1, 0.7f, 1, 1};

// Where pieces of an item stand from its point on the shelf.
inline constexpr engine::Point kPriceOffset{70, -80};
inline constexpr engine::Point kCardOffset{-170, 35};
inline constexpr engine::Point kCardBackOffset{-170, 40};
inline constexpr engine::Point kBadgeOffset{-20, 110};
inline constexpr float kSoldOutLift = 10;
inline constexpr float kSoldOutScaleX = 0.5f;
inline constexpr float kSoldOutScaleY = 0.4f;
inline constexpr float kCarryLift = 40;  // a carried item rides this far above the finger
inline constexpr engine::Point kCarriedCardOffset{-170, 75};
inline constexpr engine::Point kCarriedCardBackOffset{-170, 80};

// The box: it waits 300 below its place until the list is down, and takes what is dropped strictly
// inside its area, 430 < x < 720 and y < 220 (the edges themselves are outside).
inline constexpr float kBoxStartDrop = 300;
inline constexpr engine::Point kBoxPoint{571, 191};
inline constexpr engine::Rect kBoxArea{430, 0, 290, 220};
[[nodiscard]] constexpr bool inBox(engine::Point p) {
    return p.x > kBoxArea.minX() && p.x < kBoxArea.maxX() && p.y < kBoxArea.maxY();
}
// A boxed item with n ticks left goes to the left column when n is odd: (520, 20 n + 150).
inline constexpr float kBoxLeftColumn = 520;
inline constexpr float kBoxRightColumn = 590;
inline constexpr float kBoxWordLeft = 350;
inline constexpr float kBoxWordRight = 420;
inline constexpr engine::Point kPackFlashPoint{571, 200};
inline constexpr float kPackedItemY = 185;

inline constexpr engine::Point kLionWordPoint{230, 300};
// The list's rows start at 1305 - 100 r and drop 600.
inline constexpr float kFirstRowStart = 1305;
inline constexpr float kRowStep = 100;
inline constexpr float kListDrop = 600;
inline constexpr float kTickLift = 8;

// Shelf places for a layout file that lacks some: the pack's two rows of four.
inline constexpr std::array<engine::Point, kItems> kDefaultShelf{{
    {420, 610},
    {620, 610},
    {820, 610},
    {1020, 610},
    {420, 390},
    {620, 390},
    {820, 390},
    {1020, 390},
}};

// A scene piece that is a picture file instead of the layout file's frame.
struct PieceFile {
    int tag;
    const char* file;
};

// Every difference between the two counters.
struct CounterRow {
    const char* pageName;  // the analytics page, the class's name
    int kind;              // the checkout's counter kind
    std::array<const char*, 3> atlases;
    std::array<PieceFile, 2> pieceFiles;  // tag 0: none
    const char* itemPicture;              // "%d": k
    const char* otherPicture;             // the toys' second look, chosen by a coin toss; null: none
    unsigned otherLookItems;              // bit k: item k may show the other look
    float itemOffsetX;                    // item point = shelf place + (itemOffsetX, 0)
    float itemScale;                      // start scale
    float firstItemScale;                 // item 1's start scale
    const char* item5Shadow;              // item 5's shelf shadow
    const char* wordCard;                 // "%d": k
    const char* soldOut;
    const char* newBadge;
    int listRows;
    const char* silhouette;  // "%d": k
    float silhouetteX;
    float silhouetteScale;
    float firstSilhouetteScale;  // item 1's
    float tickX;
    int lowTickRow;  // the row whose tick starts and rests at the row's own height; -1 none
    engine::Point listPaperEnd;
    const char* openingSound;
    const char* openingSentence;
    std::array<const char*, kItems> words;  // the spoken word of item k at k - 1
};

inline constexpr CounterRow kCounters[] = {
    {
        .pageName = "BuyToysLayer",
        .kind = 5,
        .atlases = {"s96ImgOne", "s96ImgWord", nullptr},
        .pieceFiles = {{{0, nullptr}, {0, nullptr}}},
        .itemPicture = "s96toy%d.png",
        .otherPicture = "s96toy%dA.png",
        .otherLookItems = (1u << 3) | (1u << 4) | (1u << 5) | (1u << 7) | (1u << 8),
        .itemOffsetX = 0,
        .itemScale = 0.2f,
        .firstItemScale = 0.2f,
        .item5Shadow = "s96toySh2.png",
        .wordCard = "s96word%d.png",
        .soldOut = "s96soldout.png",
        .newBadge = "s96new.png",
        .listRows = 4,
        .silhouette = "s96shadow%d.png",
        .silhouetteX = 95,
        .silhouetteScale = 0.8f,
        .firstSilhouetteScale = 0.8f,
        .tickX = 180,
        .lowTickRow = 2,
        .listPaperEnd = {133, 526},
        .openingSound = "s96lion.mp3",
        .openingSentence = "s96Sent.png",
        .words = {"pubrobot.mp3", "pubtrain.mp3", "pubmotorcycle.mp3", "pubplane.mp3", "pubblocks.mp3",
                  "pubdoll.mp3", "pubteddybear.mp3", "pubhedgehog.mp3"},
    },
    {
        .pageName = "BuyClothesLayer",
        .kind = 6,
        .atlases = {"s96ImgOne", "BuyClothes/image/s98ImgOne", "BuyClothes/image/s98ImgWord"},
        .pieceFiles = {{{kBackgroundTag, "BuyClothes/image/s98bg.png"},
                        {kListPaperTag, "BuyClothes/image/s98list.png"}}},
        .itemPicture = "s98clothes%d.png",
        .otherPicture = nullptr,
        .otherLookItems = 0,
        .itemOffsetX = 30,
        .itemScale = 0.16f,
        .firstItemScale = 0.1f,
        .item5Shadow = "s96toySh1.png",
        .wordCard = "s98word%d.png",
        .soldOut = "s98soldout.png",
        .newBadge = "s98new.png",
        .listRows = 2,
        .silhouette = "s98clothes%ds.png",
        .silhouetteX = 155,
        .silhouetteScale = 0.64f,
        .firstSilhouetteScale = 0.4f,
        .tickX = 240,
        .lowTickRow = -1,
        .listPaperEnd = {193, 626},
        .openingSound = "BuyClothes/audio/s98lion.mp3",
        .openingSentence = "s98Sent.png",
        .words = {"BuyClothes/audio/s98clothes1.mp3", "BuyClothes/audio/s98clothes2.mp3",
                  "BuyClothes/audio/s98clothes3.mp3", "BuyClothes/audio/s98clothes4.mp3",
                  "BuyClothes/audio/s98clothes5.mp3", "BuyClothes/audio/s98clothes6.mp3",
                  "BuyClothes/audio/s98clothes7.mp3", "BuyClothes/audio/s98clothes8.mp3"},
    },
};
inline constexpr const CounterRow& kToys = kCounters[0];
inline constexpr const CounterRow& kClothes = kCounters[1];

}  // namespace pantrio::toys_clothes
