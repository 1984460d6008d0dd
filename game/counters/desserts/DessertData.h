#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "engine/core/Geometry.h"

// The dessert counter's fixed data: the kinds, the shelf and box places, the z-orders and tags, and
// the packing stages, one row each.
namespace pantrio::desserts {

// ---- the desserts

struct Kind {
    const char* id;    // the id text, also the dessert's user data
    const char* word;  // the word picture on the card (a frame)
    const char* sound;
    int price;
    bool twoLooks;  // drawn as "s93food<id>_1.png" or "_2.png", else "s93food<id>.png"
};

inline constexpr std::array<Kind, 8> kKinds{{
    {"1", "s93cookie.png", "pubcookie.mp3", 1, false},
    {"2", "s93chocolate.png", "pubchocolate.mp3", 2, false},
    {"3", "s93doughnut.png", "pubdoughnut.mp3", 3, false},
    {"4", "s93cake.png", "pubcake.mp3", 3, true},
    {"5", "s93jello.png", "pubjello.mp3", 1, true},
    {"6", "s93cakepop.png", "pubcakepop.mp3", 2, true},
    {"7", "s93pudding.png", "pubpudding.mp3", 1, true},
    {"8", "s93icecream.png", "pubicecream.mp3", 2, false},
}};

// The kind of an id text, or null for a text that is no dessert's id.
[[nodiscard]] constexpr const Kind* kindOf(std::string_view id) {
    for (const Kind& kind : kKinds) {
        if (id == kind.id) {
            return &kind;
        }
    }
    return nullptr;
}

// ---- the shelf and the box

struct ShelfPlace {
    engine::Point dessert;
    engine::Point priceTag;
};

// Places 0 and 1 are the top row, under covers 1 and 2; 5 to 7 the bottom row.
inline constexpr std::array<ShelfPlace, 8> kShelf{{
    {{332, 676}, {480, 623}},
    {{670, 676}, {824, 623}},
    {{258, 523}, {396, 468}},
    {{526, 523}, {660, 466}},
    {{794, 523}, {928, 466}},
    {{258, 375}, {396, 319}},
    {{526, 375}, {669, 319}},
    {{794, 375}, {928, 319}},
}};

inline constexpr int kFirstVisitPlaces = 5;
// On a first visit the bottom row is sold out as a whole.
inline constexpr std::array<engine::Point, 3> kFirstVisitSoldOut{{{304, 375}, {570, 375}, {820, 375}}};

inline constexpr std::array<engine::Point, 4> kBoxPlaces{{{582, 150}, {582, 93}, {748, 150}, {748, 93}}};
inline constexpr int kBoxSize = static_cast<int>(kBoxPlaces.size());
// A box place takes a dessert whose drop square (from the lower-left corner of its box) holds the
// place's point less this offset.
inline constexpr engine::Point kBoxPlaceOffset{20, 20};
inline constexpr float kDropSquare = 110;
inline constexpr float kPickSquare = 150;
// Where the lower-left corner of a dessert's box lies when its drop square holds the place's point.
[[nodiscard]] constexpr engine::Rect boxPlaceCorners(std::size_t place) {
    const engine::Point p = kBoxPlaces[place] - kBoxPlaceOffset;
    return {p.x - kDropSquare, p.y - kDropSquare, kDropSquare, kDropSquare};
}

struct Cover {
    int tag;
    engine::Point up;  // above the top of the screen until the shelf has appeared
    int place;         // the shelf place it comes down over
};
inline constexpr std::array<Cover, 2> kCovers{{{1000, {246, 930}, 0}, {1001, {580, 930}, 1}}};
inline constexpr engine::Point kCoverAnchor{0, 0.2f};
inline constexpr float kCoverDrop = 300;
inline constexpr float kCoverOpen = -70;

inline constexpr engine::Point kBadgeInDessert{104, 78};
inline constexpr engine::Point kCardInDessert{92, 160};
inline constexpr engine::Point kWordInCard{178, 52};
inline constexpr engine::Point kLionWordPoint{230, 280};
inline constexpr engine::Point kScreenMiddle{640, 384};
inline constexpr float kBackgroundStretch = 1.25f;

// Z-orders in the layer, and in a dessert for its badge and card.
inline constexpr int kBackgroundZ = 1;
inline constexpr int kDessertZ = 2;
inline constexpr int kCoverZ = 3;
inline constexpr int kSoldOutZ = 5;
inline constexpr int kFirstVisitSoldOutZ = 6;
inline constexpr int kPriceTagZ = 6;
inline constexpr int kCarriedZ = 99;
inline constexpr int kBadgeZ = 5;
inline constexpr int kCardZ = 99;
// A dessert that bounced off a taken place of the box's right column (2, 3) lies a little higher.
inline constexpr int kBouncedOffRightZ = 3;

// Tags: a dessert is its shelf place + 1, its price tag place + 101.
inline constexpr int kPriceTagTag = 101;
inline constexpr int kBadgeTag = 1019;

// ---- the packing

inline constexpr int kBoardTag = 1002;
inline constexpr int kBoardZ = 10;
inline constexpr engine::Point kBoardDown{640, -300};
inline constexpr engine::Point kBoardUp{640, 515};
inline constexpr float kBoardLeaves = 815;
inline constexpr int kOfferZ = 11;
inline constexpr int kNextButtonTag = 1017;
inline constexpr int kNextButtonZ = 11;
inline constexpr engine::Point kNextButtonPoint{982, 615};
inline constexpr unsigned kNextButtonPulses = 100;
inline constexpr engine::Point kBoxTarget{650, 100};  // what a box look or a ribbon must cover
inline constexpr engine::Point kPackingParticlePoint{541, 145};

// The stuck area of a sticker, bounds excluded.
inline constexpr float kStickMinX = 480;
inline constexpr float kStickMaxX = 900;
inline constexpr float kStickMinY = 20;
inline constexpr float kStickMaxY = 212;
inline constexpr engine::Rect kStickArea{kStickMinX, kStickMinY, kStickMaxX - kStickMinX,
                                         kStickMaxY - kStickMinY};
inline constexpr float kStuckScale = 0.5f;
inline constexpr int kStuckZ = 6;
inline constexpr int kStuckTag = -1;

// Where the offers of a stage lie on the board, in the order of their numbers.
inline constexpr std::array<engine::Point, 3> kLooksAt{{{424, 497}, {639, 497}, {854, 497}}};
inline constexpr std::array<engine::Point, 3> kRibbonsAt{{{424, 510}, {639, 510}, {854, 510}}};
inline constexpr std::array<engine::Point, 5> kStickersAt{
    {{356, 558}, {480, 484}, {604, 592}, {722, 474}, {892, 584}}};

// One stage of the packing a row; the stage is its row's number from 1.
struct PackingStage {
    const char* offered;  // frames "<offered><n>.png", n = 1.. the number of points
    int firstTag;         // the offer numbered n has tag firstTag + n - 1
    std::span<const engine::Point> points;
    // A dropped offer that covers the box target puts this onto the box ("<applied><n>.png" for
    // offer n), replacing the one before; without it, an offer dropped with its centre on the box
    // sticks there at half size. Anything else dropped is gone.
    const char* applied;
    int appliedTag;
    engine::Point appliedAt;
    const char* sound;     // when an item is applied or stuck
    const char* particle;  // when an item is applied, or null

    [[nodiscard]] constexpr int count() const { return static_cast<int>(points.size()); }
};

// The offers of the first stage fade in as the board is up; those of the next as the offers
// before them have faded out.
inline constexpr float kOfferFadeOut = 0.2f;
inline constexpr float kOfferFadeIn = 0.3f;
inline constexpr int kAppliedZ = 5;
inline constexpr float kAppliedStretch = 1.25f;

inline constexpr std::array<PackingStage, 3> kPackingStages{{
    {"s93_1_obj", 1004, kLooksAt, "s93_1_effect", 1015, {676, 130}, "s93change.wav", "dangaohe.plist"},
    {"s93_2_obj", 1007, kRibbonsAt, "s93_2_effect", 1016, {678, 126}, "s93belt.wav", "dangaozhi.plist"},
    {"s93_3_obj", 1010, kStickersAt, nullptr, 0, {}, "dragStick.wav", nullptr},
}};

// The row of a packing stage (1 to 3), or null.
[[nodiscard]] constexpr const PackingStage* packingStage(int stage) {
    return stage >= 1 && stage <= static_cast<int>(kPackingStages.size())
               ? &kPackingStages[static_cast<std::size_t>(stage - 1)]
               : nullptr;
}
// The stage of a row.
[[nodiscard]] constexpr int stageOf(const PackingStage& row) {
    return static_cast<int>(&row - kPackingStages.data()) + 1;
}

// The stages of `BuyDessertsLayer::stage`.
inline constexpr int kChoosing = 0;
inline constexpr int kBoxFull = 5;
inline constexpr int kPacked = 4;

}  // namespace pantrio::desserts
