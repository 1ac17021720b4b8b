// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "style/Motion.h"

namespace {

// Samples the curve at 1001 evenly spaced points and returns the highest value. For a spring, the
// amount above 1 is its overshoot.
double peak(const QEasingCurve& curve) {
    double best = 0.0;
    for (int i = 0; i <= 1000; ++i) best = qMax(best, curve.valueForProgress(i / 1000.0));
    return best;
}

// The duration in milliseconds is the response in seconds times 1000. Damping 1.0 is critical, so
// it gives no overshoot. For 0.72, pi times 0.72 over sqrt(1 - 0.5184) is about 3.26, and
// exp(-3.26) is about 0.038.
TEST(Motion, SpringKeepsItsDurationAndSwingsAsFarAsTheSpring) {
    struct Case {
        double response, damping;
        int durationMs;
        double overshoot;  // of the spring: exp(-pi z / sqrt(1 - z^2))
    };
    const Case cases[] = {
        {0.28, 0.72, 280, 0.0383},
        {0.6, 0.8, 600, 0.0152},
        {0.35, 0.7, 350, 0.0460},
        {0.5, 1.0, 500, 0.0},
    };
    for (const auto& c : cases) {
        const Motion::Timing timing = Motion::spring(c.response, c.damping);
        EXPECT_EQ(timing.durationMs, c.durationMs);
        EXPECT_NEAR(Motion::springOvershoot(c.damping), c.overshoot, 0.0005);
        // The looser tolerance allows for sampling missing the exact peak.
        EXPECT_NEAR(peak(timing.curve) - 1.0, c.overshoot, 0.002) << c.damping;
        // The curve must start at exactly 0 and settle at exactly 1, so an animation lands on its
        // target.
        EXPECT_DOUBLE_EQ(timing.curve.valueForProgress(1.0), 1.0);
        EXPECT_DOUBLE_EQ(timing.curve.valueForProgress(0.0), 0.0);
    }
}

TEST(Motion, PlainTimingsUseTheirCurves) {
    EXPECT_EQ(Motion::easeInOut(0.15).durationMs, 150);
    EXPECT_EQ(Motion::easeInOut(0.15).curve.type(), QEasingCurve::InOutQuad);
    // linear takes seconds, so 12 becomes 12000 ms, and its curve maps progress to itself.
    EXPECT_EQ(Motion::linear(12).durationMs, 12000);
    EXPECT_DOUBLE_EQ(Motion::linear(12).curve.valueForProgress(0.25), 0.25);
}

}  // namespace
