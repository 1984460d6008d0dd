#pragma once

// Easing curves: pure functions from normalised time t in [0, 1] to progress, each with
// f(0) = 0 and f(1) = 1 exactly. The back curves leave [0, 1] on the way (back-in dips below 0
// near the start, back-out overshoots 1 near the end); bounce-out touches 1 three times before it
// settles there.
namespace engine::easing {

// How far the back curves overshoot: about 10 % of the distance.
inline constexpr double kBackOvershoot = 1.70158;

double linear(double t);
// Starts slowly, ends at full speed (a quarter sine wave).
double sineIn(double t);
// Slow at both ends (half a cosine wave).
double sineInOut(double t);
// Pulls back a little before going.
double backIn(double t);
// Goes a little past the end and comes back.
double backOut(double t);
// Falls onto the end and bounces three times, each bounce lower.
double bounceOut(double t);

}  // namespace engine::easing
