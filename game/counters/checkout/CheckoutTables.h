#pragma once

#include <array>
#include <span>

namespace pantrio::checkout {

// Tags of the checkout's nodes. The fixed pictures come from the layout file; coins and slots are
// made when the wallet and the drawer open.
inline constexpr int kBackgroundTag = 1;
inline constexpr int kAmountTag = 3;
inline constexpr int kDrawerTag = 4;
inline constexpr int kNoteTag = 5;
inline constexpr int kWalletTag = 7;
inline constexpr int kBagTag = 8;
inline constexpr int kBagCoverTag = 9;
inline constexpr int kLionTag = 10;
inline constexpr int kWordTag = 11;
inline constexpr int kWordBackTag = 12;
// Number key k (1..9) has tag 20 + k; the 0 key has tag 30.
inline constexpr int kKeyTagBase = 20;
inline constexpr int kZeroKeyTag = 30;
// Coin n (0..9) has tag 31 + n; slot i (0..amount - 1) has tag 41 + i.
inline constexpr int kFirstCoinTag = 31;
inline constexpr int kCoinCount = 10;
inline constexpr int kFirstSlotTag = 41;

inline constexpr int kMinAmount = 1;
inline constexpr int kMaxAmount = kCoinCount;

// What the child takes home from each counter: the bag handed over, the lion walking in with it, his
// sentence and his closing line.
struct CounterKindRow {
    int kind;
    const char* counter;
    const char* bag;       // node 8
    const char* bagCover;  // node 9
    const char* lionBase;  // frames "<base>1.png" .. "<base>4.png"
    const char* sentence;
    const char* closingSound;
};

inline constexpr std::array<CounterKindRow, 6> kCounterKinds{{
    {1, "fruit", "s97_FruitBag1.png", "s97_FruitBag2.png", "s97LionFruit", "s97Sent_1.png",
     "s97lionend1.mp3"},
    {2, "vegetables", "s97_vegetablesBag1.png", "s97_FruitBag2.png", "s97Lionveg", "s97Sent_2.png",
     "s97lionend2.mp3"},
    {3, "seafood", "s97_Fishtank1.png", "s97_Fishtank2.png", "s97LionFishtank", "s97Sent_3.png",
     "s97lionend3.mp3"},
    {4, "desserts", "s97_cakebox1.png", "s97_cakebox2.png", "s97LionCakeBox", "s97Sent_5.png",
     "s97lionend4.mp3"},
    {5, "toys", "s97_Gift1.png", "s97_Gift2.png", "s97LionGift", "s97Sent_4.png", "s97lionend5.mp3"},
    {6, "clothes", "s97_Gift1.png", "s97_Gift2.png", "s97LionGift", "s97Sent_6.png",
     "BuyClothes/audio/s98lionend.mp3"},
}};

inline constexpr int kMinCounterKind = kCounterKinds.front().kind;
inline constexpr int kMaxCounterKind = kCounterKinds.back().kind;

// The row of a counter kind, or null for a kind the table does not know.
constexpr const CounterKindRow* counterKindRow(int kind) {
    for (const CounterKindRow& row : kCounterKinds) {
        if (row.kind == kind) {
            return &row;
        }
    }
    return nullptr;
}

// The register's number words, said for 1..10.
inline constexpr std::array<const char*, 10> kNumberWords{
    "s97one.mp3", "s97two.mp3",   "s97three.mp3", "s97four.mp3", "s97five.mp3",
    "s97six.mp3", "s97seven.mp3", "s97eight.mp3", "s97nine.mp3", "s97ten.mp3",
};

// The word of a number, or null outside 1..10.
constexpr const char* numberWord(int n) {
    return n >= 1 && n <= static_cast<int>(kNumberWords.size()) ? kNumberWords[n - 1] : nullptr;
}

// One step of a node's track: steps run one after the other.
struct Step {
    enum class Op { Wait, MoveTo, FadeIn, FadeOut, ScaleTo };
    Op op;
    float seconds;
    float x = 0;  // MoveTo: the point; ScaleTo: the factor
    float y = 0;
};

// A node's track; several tracks on one node run side by side.
struct Track {
    int tag;
    int count;
    std::array<Step, 4> steps;

    [[nodiscard]] constexpr std::span<const Step> used() const {
        return std::span<const Step>(steps).first(static_cast<std::size_t>(count));
    }
};

using Op = Step::Op;

// The ending, all started together once the drawer has closed: the wallet goes, the amount fades, the
// lion walks in, the bag is handed over.
inline constexpr std::array<Track, 6> kEnding{{
    {kWalletTag, 2, {{{Op::Wait, 1.0f}, {Op::MoveTo, 0.5f, 203, -200}}}},
    {kAmountTag, 2, {{{Op::Wait, 1.5f}, {Op::FadeOut, 0.3f}}}},
    {kLionTag, 3, {{{Op::MoveTo, 1.0f, -200, 191}, {Op::FadeIn, 0.5f}, {Op::MoveTo, 0.5f, 179, 191}}}},
    {kBagTag, 3, {{{Op::Wait, 2.0f}, {Op::MoveTo, 0.29f, 180, 150}, {Op::FadeOut, 0.01f}}}},
    {kBagTag, 2, {{{Op::Wait, 2.0f}, {Op::ScaleTo, 0.3f, 0.5f}}}},
    {kBagCoverTag, 2, {{{Op::Wait, 2.0f}, {Op::FadeOut, 0.01f}}}},
}};
// After the ending has started, the lion jumps with the goods.
inline constexpr float kLionJumpAfter = 2.3f;

// The lion's sentence while he jumps (node 11, showing the counter kind's sentence).
inline constexpr Track kSentence{
    kWordTag, 4, {{{Op::MoveTo, 0.3f, 210, 450}, {Op::FadeIn, 0.2f}, {Op::Wait, 2.0f}, {Op::FadeOut, 0.2f}}}};

}  // namespace pantrio::checkout
