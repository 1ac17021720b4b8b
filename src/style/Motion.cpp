// SPDX-License-Identifier: GPL-3.0-or-later
#include "style/Motion.h"

#include <QVariantAnimation>

#include <cmath>
#include <numbers>

namespace Motion {
namespace {

// Seconds are rounded to the nearest millisecond: 0.35 s becomes 350.
int millis(double seconds) { return int(std::lround(seconds * 1000.0)); }

}  // namespace

double springOvershoot(double dampingFraction) {
    // Damping of 1 or more, and NaN, give no overshoot. Damping of 0 or less counts as undamped, a
    // full 1.0 swing. For z = 0.7 the result is exp(-3.08), about 0.046.
    if (!(dampingFraction < 1.0)) return 0.0;
    const double z = dampingFraction <= 0.0 ? 0.0 : dampingFraction;
    if (z == 0.0) return 1.0;
    return std::exp(-std::numbers::pi * z / std::sqrt(1.0 - z * z));
}

double outBackOvershoot(double s) {
    // f(u) = 1 + (s+1)u^3 + s u^2 with u = t-1 peaks at u = -2s/(3(s+1)).
    if (s <= 0.0) return 0.0;
    // With s = 1 the peak is 4 / (27 * 4), about 0.037, that is 3.7% past the target.
    return 4.0 * s * s * s / (27.0 * (s + 1.0) * (s + 1.0));
}

Timing spring(double responseSeconds, double dampingFraction) {
    Timing timing;
    timing.durationMs = millis(responseSeconds);
    const double target = springOvershoot(dampingFraction);
    // Overshoots of 0.05% or less use a plain decelerating curve instead of an overshooting one.
    if (target <= 0.0005) {
        timing.curve = QEasingCurve(QEasingCurve::OutCubic);
        return timing;
    }
    // The overshoot grows monotonically with the parameter: bisect for the matching one.
    double low = 0.0, high = 20.0;
    // The range [0, 20] covers peaks up to about 2.69, above the largest target of 1.0. Sixty
    // halvings narrow the bracket far below what a double can show.
    for (int i = 0; i < 60; ++i) {
        const double mid = (low + high) / 2.0;
        (outBackOvershoot(mid) < target ? low : high) = mid;
    }
    timing.curve = QEasingCurve(QEasingCurve::OutBack);
    timing.curve.setOvershoot((low + high) / 2.0);
    return timing;
}

Timing easeInOut(double seconds) { return {millis(seconds), QEasingCurve(QEasingCurve::InOutQuad)}; }
Timing easeOut(double seconds) { return {millis(seconds), QEasingCurve(QEasingCurve::OutQuad)}; }
Timing linear(double seconds) { return {millis(seconds), QEasingCurve(QEasingCurve::Linear)}; }

void configure(QVariantAnimation& animation, double from, double to, const Timing& timing) {
    animation.setStartValue(from);
    animation.setEndValue(to);
    animation.setDuration(timing.durationMs);
    animation.setEasingCurve(timing.curve);
}

void spinForever(QVariantAnimation& animation, double secondsPerTurn) {
    configure(animation, 0.0, 360.0, linear(secondsPerTurn));
    // A loop count of -1 makes the animation repeat until it is stopped.
    animation.setLoopCount(-1);
}

void reverseDirection(QVariantAnimation& animation) {
    animation.setDirection(animation.direction() == QAbstractAnimation::Forward ? QAbstractAnimation::Backward
                                                                                : QAbstractAnimation::Forward);
}

}  // namespace Motion
