// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Timing of the interface's animations: a spring (response and damping fraction) turned into the
// nearest easing curve of the same duration, and the plain ease-in-out and linear timings.

#include <QEasingCurve>

class QVariantAnimation;

namespace Motion {

struct Timing {
    int durationMs = 0;
    QEasingCurve curve;
};

// An underdamped spring overshoots its target once before settling; the curve is an "out back"
// curve whose overshoot matches the spring's (exp(-pi*z/sqrt(1-z^2)) for damping fraction z),
// and a spring that does not overshoot (z >= 1) becomes an "out cubic" curve.
Timing spring(double responseSeconds, double dampingFraction);

Timing easeInOut(double seconds);
Timing easeOut(double seconds);
Timing linear(double seconds);

// Sets an animation to run from `from` to `to` with the timing's duration and curve.
void configure(QVariantAnimation& animation, double from, double to, const Timing& timing);

// Sets an animation to turn 0..360 degrees at an even pace, once per `secondsPerTurn`, for ever.
void spinForever(QVariantAnimation& animation, double secondsPerTurn);

// Turns a back-and-forth animation around for its next run.
void reverseDirection(QVariantAnimation& animation);

// How far past its target a spring of this damping fraction swings, as a fraction (0.038 = 3.8%).
double springOvershoot(double dampingFraction);

// The peak overshoot of an "out back" curve with the given overshoot parameter.
double outBackOvershoot(double parameter);

}  // namespace Motion
