#pragma once

#include "engine/core/Color.h"
#include "engine/director/Director.h"

namespace pantrio::roads {

// The fades of the roads between the store's scenes. Most roads fade through the store's warm
// yellow; the counter base's pay button fades through white.
inline constexpr engine::Color3B kStoreYellow{252, 204, 80};
inline constexpr engine::Color3B kWhite{255, 255, 255};

inline constexpr float kFadeShort = 0.4f;   // into the vegetable and fruit counter
inline constexpr float kFadeNormal = 0.5f;  // most roads
inline constexpr float kFadeLong = 1.0f;    // out of the main menu, and from the chooser into the quiz

[[nodiscard]] constexpr engine::FadeTransition throughYellow(float seconds) {
    return engine::FadeTransition{seconds, kStoreYellow};
}
[[nodiscard]] constexpr engine::FadeTransition throughWhite(float seconds) {
    return engine::FadeTransition{seconds, kWhite};
}

}  // namespace pantrio::roads
