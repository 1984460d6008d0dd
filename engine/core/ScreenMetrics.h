#pragma once

namespace engine {

// The physical screen, for sizes a finger can feel (a scroll view's start threshold). The host
// knows its device; the simulator and the desktop player use the defaults unless told otherwise.
struct ScreenMetrics {
    float dotsPerInch = 160;
    float scale = 1;  // screen pixels per design point

    // A distance in design points as inches on the screen.
    [[nodiscard]] constexpr float pointsToInches(float points) const { return points * scale / dotsPerInch; }
};

}  // namespace engine
