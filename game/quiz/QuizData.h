#pragma once

#include <array>
#include <string>

#include "engine/core/Geometry.h"

namespace pantrio::quiz {

// The store's words, numbered 1..38, and the sound the lion says for each.
inline constexpr int kWordCount = 38;
// Wrong pictures come only from the words with a picture of a thing (1..30).
inline constexpr int kPictureWords = 30;
inline constexpr int kWordsPerVisit = 6;
inline constexpr int kQuestions = 2 * kWordsPerVisit;

inline constexpr std::array<const char*, kWordCount> kWordSounds = {
    "pubtomato.mp3",    "pubpumpkin.mp3",  "pubonion.mp3",     "pubcarrot.mp3",     "pubpotato.mp3",
    "pubcorn.mp3",      "pubcake.mp3",     "pubdoughnut.mp3",  "pubcookie.mp3",     "pubicecream.mp3",
    "pubchocolate.mp3", "pubjello.mp3",    "pubcakepop.mp3",   "pubpudding.mp3",    "pubcrab.mp3",
    "publobster.mp3",   "pubclam.mp3",     "pubfish.mp3",      "pubapple.mp3",      "pubpear.mp3",
    "puborange.mp3",    "pubbanana.mp3",   "pubpineapple.mp3", "publemon.mp3",      "pubblocks.mp3",
    "pubdoll.mp3",      "pubrobot.mp3",    "pubtrain.mp3",     "pubmotorcycle.mp3", "pubplane.mp3",
    "pubteddybear.mp3", "pubhedgehog.mp3", "pubtopic.mp3",     "s91Vegetables.mp3", "s91Fruit.mp3",
    "s91Seafood.mp3",   "s91Deserts.mp3",  "s91Toys.mp3",
};

// The sound of word n, null outside 1..38.
[[nodiscard]] constexpr const char* wordSound(int n) {
    return n >= 1 && n <= kWordCount ? kWordSounds[static_cast<std::size_t>(n - 1)] : nullptr;
}

// "s98Img0007.png": the picture of word n; "s98%04d.png" its written word.
[[nodiscard]] std::string pictureFrame(int n);
[[nodiscard]] std::string wordFrame(int n);

// The answer scenes: a scene frame on the layer and the places of its pictures, in the frame's own
// coordinates, in tag order 1..4 (style 5 has three).
struct AnswerStyle {
    const char* frame;
    engine::Point place;
    float scaleX;
    int answers;
    std::array<engine::Point, 4> points;
    float pictureScale;
};

inline constexpr std::array<AnswerStyle, 5> kStyles = {{
    {"s116scene1.png", {720, 518}, 1.0f, 4, {{{103, 237}, {482, 235}, {250, 81}, {652, 87}}}, 1.0f},
    {"s116scene2.png", {654, 444}, 1.25f, 4, {{{255, 328}, {625, 331}, {346, 95}, {761, 136}}}, 1.0f},
    {"s116scene3.png", {684, 418}, 1.0f, 4, {{{106, 296}, {495, 326}, {270, 92}, {710, 146}}}, 1.0f},
    {"s116scene4.png", {586, 342}, 1.0f, 4, {{{458, 518}, {665, 444}, {592, 264}, {365, 330}}}, 1.0f},
    {"s116scene5.png", {640, 322}, 1.0f, 3, {{{164, 501}, {216, 299}, {122, 118}, {0, 0}}}, 0.8f},
}};

// The lion's animations: frames "<base>%d.png" in the given order, 0.1 s a frame.
inline constexpr float kLionFrameDelay = 0.1f;

}  // namespace pantrio::quiz
