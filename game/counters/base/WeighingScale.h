#pragma once

#include <array>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace pantrio {

// A counter's scale: the scale picture in one of three looks by the weight on it, and the number
// picture "s92WeighNO_<weight>.png" that pulses with "pubweightchange.wav" when the weight changes.
// What differs between the counters (frame counts and times, the pulse, the heights of what lies on
// the pan, the limit sound) is data, a `ScaleStyle`.
//
//   // in the counter's members:      WeighingScale scale_{kSeafoodScale};
//   scale_.attach(this, {756, 92}, 3, {744, 74}, 999);    // in set-up: look A, number 0
//   scale_.weigh(currentPrice);                           // limit sound at 10, the look, the number
//   smallPot->setPosition(758, scale_.height(currentPrice));
class WeighingScale {
public:
    static constexpr int kMaxWeight = 10;
    static constexpr const char* kNumberFrames = "s92WeighNO_";  // + weight + ".png"
    static constexpr const char* kWeightChange = "pubweightchange.wav";
    static constexpr const char* kWeightLimit = "pubweightlimit.mp3";

    // Look A (0) up to 4, B (1) from 5 to 9, C (2) from 10.
    [[nodiscard]] static constexpr int lookFor(int weight) {
        if (weight >= kMaxWeight) {
            return 2;
        }
        return weight >= 5 ? 1 : 0;
    }

    struct Look {
        const char* frames;  // "<frames><number>.png", numbered from 1, zero-padded to `digits`
        int count;
        float height;  // where what lies on the pan rests in this look (an item's or a glass's y)
    };
    struct Pulse {
        float scale;  // the number grows to this
        float growSeconds;
        float backSeconds;  // and comes back to 1.0
    };
    struct ScaleStyle {
        std::array<Look, 3> looks;
        int digits;
        float frameSeconds;  // each frame of a look's animation
        Pulse numberPulse;
        const char* limitSound;  // played by `weigh` when the weight reaches 10; null for none
    };

    explicit WeighingScale(const ScaleStyle& style) : style_(style) {}

    // Adds the scale (look A, animating) and the number (0) to the parent.
    void attach(engine::Node* parent, engine::Point scaleAt, int scaleZ, engine::Point numberAt, int numberZ);

    // Shows the look from its first frame and animates it for ever, whatever ran before.
    void playLook(int look);
    // The number shows the weight and pulses, with the weight-change sound.
    void showWeight(int weight);
    // The whole change of a weight: the limit sound at 10, the weight's look, then the number.
    void weigh(int weight);

    [[nodiscard]] float height(int weight) const;
    [[nodiscard]] const ScaleStyle& style() const { return style_; }
    [[nodiscard]] engine::Sprite* scaleSprite() const { return scale_; }
    [[nodiscard]] engine::Sprite* number() const { return number_; }

private:
    ScaleStyle style_;
    engine::Sprite* scale_ = nullptr;
    engine::Sprite* number_ = nullptr;
};

}  // namespace pantrio
