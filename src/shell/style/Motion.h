#pragma once
// Timing of the interface's animations: a spring (response and damping fraction) turned into the
// nearest easing curve of the same duration, and the plain ease-in-out and linear timings.

#include <QEasingCurve>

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

// How far past its target a spring of this damping fraction swings, as a fraction (0.038 = 3.8%).
double springOvershoot(double dampingFraction);

// The peak overshoot of an "out back" curve with the given overshoot parameter.
double outBackOvershoot(double parameter);

}  // namespace Motion
