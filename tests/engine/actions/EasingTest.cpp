#include "engine/actions/Easing.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

using Curve = double (*)(double);

struct CurveCase {
    const char* name;
    Curve curve;
};

const CurveCase kCurves[] = {
    {"linear", easing::linear}, {"sineIn", easing::sineIn},   {"sineInOut", easing::sineInOut},
    {"backIn", easing::backIn}, {"backOut", easing::backOut}, {"bounceOut", easing::bounceOut},
};

// An eased action lands on its end value only if the curve gives exactly 0 and 1 at the ends.
TEST(Easing, EveryCurveStartsAndEndsExactly) {
    for (const CurveCase& c : kCurves) {
        EXPECT_EQ(c.curve(0.0), 0.0) << c.name;
        EXPECT_EQ(c.curve(1.0), 1.0) << c.name;
    }
}

TEST(Easing, CurvesMatchTheirFormulasAtFixedPoints) {
    struct Point {
        const char* name;
        Curve curve;
        double t;
        double expected;
    };
    const Point points[] = {
        {"sineIn", easing::sineIn, 0.25, 0.07612046748871326},
        {"sineIn", easing::sineIn, 0.5, 0.2928932188134524},
        {"sineIn", easing::sineIn, 0.75, 0.6173165676349102},
        {"sineInOut", easing::sineInOut, 0.25, 0.1464466094067262},
        {"sineInOut", easing::sineInOut, 0.5, 0.5},
        {"sineInOut", easing::sineInOut, 0.75, 0.8535533905932737},
        // back-in pulls below zero first
        {"backIn", easing::backIn, 0.25, -0.06413656250000001},
        {"backIn", easing::backIn, 0.5, -0.0876975},
        {"backIn", easing::backIn, 0.9, 0.59117202},
        // back-out overshoots past one before settling
        {"backOut", easing::backOut, 0.1, 0.40882798},
        {"backOut", easing::backOut, 0.5, 1.0876975},
        {"backOut", easing::backOut, 0.75, 1.0641365625},
        // the fall, then each bounce: touches 1 at 1/2.75 and 2/2.75, dips to 0.75 and 0.9375
        {"bounceOut", easing::bounceOut, 0.2, 0.3025},
        {"bounceOut", easing::bounceOut, 1 / 2.75, 1.0},
        {"bounceOut", easing::bounceOut, 0.5, 0.765625},
        {"bounceOut", easing::bounceOut, 1.5 / 2.75, 0.75},
        {"bounceOut", easing::bounceOut, 0.8, 0.94},
        {"bounceOut", easing::bounceOut, 2.25 / 2.75, 0.9375},
        {"bounceOut", easing::bounceOut, 0.95, 0.98453125},
    };
    for (const Point& p : points) {
        EXPECT_NEAR(p.curve(p.t), p.expected, 1e-12) << p.name << " at " << p.t;
    }
}

}  // namespace
}  // namespace engine::test
