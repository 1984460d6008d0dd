#include "engine/actions/Easing.h"

#include <cmath>
#include <numbers>

namespace engine::easing {

namespace {
// The trigonometric and polynomial forms meet 1 only up to rounding; ends are pinned so that an
// eased action lands exactly on its end value.
bool isEnd(double t) {
    return t == 0.0 || t == 1.0;
}
}  // namespace

double linear(double t) {
    return t;
}

double sineIn(double t) {
    if (isEnd(t)) {
        return t;
    }
    return 1.0 - std::cos(t * std::numbers::pi / 2);
}

double sineInOut(double t) {
    if (isEnd(t)) {
        return t;
    }
    return -0.5 * (std::cos(std::numbers::pi * t) - 1.0);
}

double backIn(double t) {
    if (isEnd(t)) {
        return t;
    }
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}

double backOut(double t) {
    if (isEnd(t)) {
        return t;
    }
    const double u = t - 1;
    return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
}

double bounceOut(double t) {
    if (isEnd(t)) {
        return t;
    }
    // Four parabolas of the same curvature: the fall, then bounces of a quarter, a sixteenth and a
    // sixty-fourth of the height.
    constexpr double k = 7.5625;
    constexpr double w = 2.75;
    if (t < 1 / w) {
        return k * t * t;
    }
    if (t < 2 / w) {
        t -= 1.5 / w;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / w) {
        t -= 2.25 / w;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / w;
    return k * t * t + 0.984375;
}

}  // namespace engine::easing
