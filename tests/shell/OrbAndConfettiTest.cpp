// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSet>
#include <QTest>
#include <limits>

#include "shell/PaintChecks.h"
#include "shell/components/ConfettiBurstView.h"
#include "shell/components/LivingCoreOrbView.h"
#include "shell/components/PulsingRadarView.h"
#include "style/Color.h"

namespace {

// Twenty bursts from one seeded generator make the run repeatable while still sampling many draws;
// every bound is inclusive, so a dot at exactly x 150 or 650 passes.
TEST(Confetti, ABurstHoldsFortyFiveDotsInsideTheSpawnRanges) {
    QRandomGenerator random(7);
    for (int burst = 0; burst < 20; ++burst) {
        const auto particles = spawnConfettiParticles(random);
        ASSERT_EQ(particles.size(), 45);
        // Forty-five distinct entries in the set means no two dots of one burst share an id.
        QSet<QUuid> ids;
        for (const auto& p : particles) {
            EXPECT_GE(p.x, 150); EXPECT_LE(p.x, 650);
            EXPECT_GE(p.y, 100); EXPECT_LE(p.y, 400);
            EXPECT_GE(p.vx, -3); EXPECT_LE(p.vx, 3);
            // A vy between -4 and -1 means every dot starts moving upward, since y grows downward
            // in Qt.
            EXPECT_GE(p.vy, -4); EXPECT_LE(p.vy, -1);
            EXPECT_GE(p.size, 4); EXPECT_LE(p.size, 9);
            EXPECT_DOUBLE_EQ(p.opacity, 1.0);
            EXPECT_TRUE(confettiPalette().contains(p.color));
            ids.insert(p.id);
        }
        EXPECT_EQ(ids.size(), 45);
    }
}

TEST(Confetti, EachAppearanceSpawnsAFreshBurstAndClicksPassThrough) {
    QWidget window;
    window.resize(800, 500);
    auto* button = new QPushButton("Beneath", &window);
    button->setGeometry(300, 200, 120, 40);
    auto* confetti = new ConfettiBurstView(&window);
    confetti->setGeometry(window.rect());
    confetti->hide();
    // While the view has not yet been shown, it holds no dots.
    EXPECT_TRUE(confetti->particles().isEmpty());

    window.show();
    // Showing the overlay after its window is visible is what makes the first burst of 45.
    confetti->show();
    ASSERT_EQ(confetti->particles().size(), 45);
    const QUuid first = confetti->particles().first().id;
    confetti->hide();
    // Hiding and showing again must replace the burst; a new id on the first dot shows it was not
    // kept.
    confetti->show();
    ASSERT_EQ(confetti->particles().size(), 45);
    EXPECT_NE(confetti->particles().first().id, first);

    // (360, 220) lies inside the button's 300..420 by 200..240 box and under the full-size
    // overlay; getting the button back from childAt shows that the overlay does not take the hit.
    EXPECT_EQ(window.childAt(QPoint(360, 220)), button);
}

// The view is 900 by 600, bigger than the area the dots spawn in, so this checks that dots keep
// their fixed positions rather than scaling with the view.
TEST(Confetti, DotsStayWithinTheFixedRegionWhateverTheViewSize) {
    ConfettiBurstView view;
    view.resize(900, 600);
    view.show();
    const QImage image = painttest::render(view);
    // The box spans x 150..659 and y 100..409, which is the spawn range plus the largest size of 9
    // (650 + 9 = 659, 400 + 9 = 409); more than 45 * 8 = 360 painted pixels means more than eight
    // per dot on average.
    EXPECT_GT(painttest::paintedPixels(image, QRect(150, 100, 510, 310)), 45 * 8);
    // The strips cover x 660 and beyond, y 410 and beyond, and x 0..148, all just outside the
    // reach worked out above.
    EXPECT_EQ(painttest::paintedPixels(image, QRect(660, 0, 240, 600)), 0);
    EXPECT_EQ(painttest::paintedPixels(image, QRect(0, 410, 900, 190)), 0);
    EXPECT_EQ(painttest::paintedPixels(image, QRect(0, 0, 149, 600)), 0);
}

TEST(CoreOrb, PercentageIsTheWholePartOfProgress) {
    // The whole part is kept without rounding: 0.427 gives 42 and 0.999 gives 99. Values above 1
    // are not clamped, so 1.5 gives 150, and NaN gives 0.
    const std::pair<double, const char*> cases[] = {
        {0.0, "0%"}, {0.427, "42%"}, {0.999, "99%"}, {1.0, "100%"}, {1.5, "150%"},
        {std::numeric_limits<double>::quiet_NaN(), "0%"},
    };
    // Streaming the progress names the failing input in the message.
    for (const auto& [progress, text] : cases) EXPECT_EQ(coreOrbPercentText(progress), text) << progress;
    // Far beyond the 64-bit range still gives a defined text.
    EXPECT_TRUE(coreOrbPercentText(1e300).endsWith('%'));
}

TEST(CoreOrb, CentreFollowsTheState) {
    using Lead = CoreOrbCentre::Lead;
    // The second argument picks the dark appearance, as the caption colours checked at the end
    // show.
    const auto idle = CoreOrbCentre::forState(CoreOrbState::idle(), true);
    EXPECT_EQ(idle.lead, Lead::sparkles);
    EXPECT_EQ(idle.caption, "READY");
    EXPECT_DOUBLE_EQ(idle.tracking, 1.5);
    EXPECT_FALSE(idle.showsProgressArc);

    const auto scanning = CoreOrbCentre::forState(CoreOrbState::scanning(0.427), true);
    EXPECT_EQ(scanning.lead, Lead::figure);
    EXPECT_EQ(scanning.figure, "42%");
    EXPECT_EQ(scanning.caption, "SCANNING");
    EXPECT_DOUBLE_EQ(scanning.spacing, 1.0);
    EXPECT_TRUE(scanning.showsProgressArc);

    const auto cleaning = CoreOrbCentre::forState(CoreOrbState::cleaning(), false);
    EXPECT_EQ(cleaning.lead, Lead::spinner);
    EXPECT_EQ(cleaning.caption, "PURGING");
    EXPECT_EQ(cleaning.captionColor, Color::hex(u"0A84FF"));
    EXPECT_FALSE(cleaning.showsProgressArc);

    // 1,200,000,000 bytes shows as "1.2" with "GB", a decimal unit (1.2e9 / 1e9); 512 bytes keeps
    // the caption "BYTES".
    const auto done = CoreOrbCentre::forState(CoreOrbState::completed(1'200'000'000), true);
    EXPECT_EQ(done.figure, "1.2");
    EXPECT_EQ(done.caption, "GB");
    EXPECT_EQ(CoreOrbCentre::forState(CoreOrbState::completed(512), true).caption, "BYTES");

    // Second lines: white 70% in the dark, black 60% in the light.
    EXPECT_NEAR(done.captionColor.alphaF(), 0.7, 0.005);
    // rgb() drops alpha, so the base colour and the alpha are checked separately.
    EXPECT_EQ(done.captionColor.rgb(), QColor(Qt::white).rgb());
    const auto doneLight = CoreOrbCentre::forState(CoreOrbState::completed(1'200'000'000), false);
    EXPECT_NEAR(doneLight.captionColor.alphaF(), 0.6, 0.005);
    EXPECT_EQ(doneLight.captionColor.rgb(), QColor(Qt::black).rgb());
}

// A mostly opaque pixel with high blue and low red; the thresholds are loose enough to tolerate
// antialiasing.
bool strongBlue(QColor c) { return c.alpha() > 180 && c.blue() > 170 && c.red() < 100; }

TEST(CoreOrb, ArcShowsOnlyWhileScanningAndTheCoreKeepsItsOwnAppearance) {
    LivingCoreOrbView orb(CoreOrbState::scanning(0.5), true);
    // The fixed 180 by 180 size puts the centre at (90, 90), which the pixel positions below rely
    // on.
    ASSERT_EQ(orb.size(), QSize(180, 180));
    // Just outside the outer ring's 2.5-point line but within the arc's 5-point one, on the right.
    const QPoint onArc(90 + 70, 90);
    EXPECT_TRUE(strongBlue(painttest::grabIn(orb, true).pixelColor(onArc)));
    orb.setState(CoreOrbState::cleaning());
    // The same pixel after switching to cleaning, where no progress arc is drawn.
    EXPECT_FALSE(strongBlue(painttest::grabIn(orb, true).pixelColor(onArc)));

    // An orb made dark keeps its dark core in a light window, and the other way round.
    const QColor darkCore = painttest::grabIn(orb, false).pixelColor(90 - 38, 90);
    EXPECT_LT(darkCore.lightness(), 80);
    LivingCoreOrbView lightOrb(CoreOrbState::idle(), false);
    // The reverse case: an orb built light and rendered dark keeps a core lightness above 230.
    EXPECT_GT(painttest::grabIn(lightOrb, true).pixelColor(90 - 38, 90).lightness(), 230);
}

TEST(CoreOrb, AnimatesOnlyWhileOnScreen) {
    LivingCoreOrbView orb(CoreOrbState::idle(), true);
    EXPECT_FALSE(orb.isAnimating());
    // These are the resting values before any animation frame.
    EXPECT_DOUBLE_EQ(orb.rotation(), 0.0);
    EXPECT_DOUBLE_EQ(orb.pulseScale(), 0.94);
    orb.show();
    EXPECT_TRUE(orb.isAnimating());
    // qWaitFor processes events for up to 2000 ms, letting the animation timer move both values.
    ASSERT_TRUE(QTest::qWaitFor([&] { return orb.rotation() > 0.0 && orb.pulseScale() > 0.94; }, 2000));
    orb.hide();
    EXPECT_FALSE(orb.isAnimating());
}

TEST(PulsingRadar, RingsAndMotionOnlyWhileScanning) {
    PulsingRadarView still(false);
    still.resize(220, 220);
    still.show();
    EXPECT_FALSE(still.isAnimating());
    const QImage stillImage = painttest::render(still);

    PulsingRadarView scanning(true);
    scanning.resize(220, 220);
    // Before the radar is shown, its values sit at their starting points even in scanning mode.
    EXPECT_DOUBLE_EQ(scanning.rotation(), 0.0);
    EXPECT_DOUBLE_EQ(scanning.pulseScale(), 1.0);
    EXPECT_DOUBLE_EQ(scanning.pulseOpacity(), 0.8);
    // render paints an unshown widget, so the rings appear from the state alone, without
    // animation.
    const QImage ringsImage = painttest::render(scanning);
    // The gradient ring (diameter 170) lies at radius ~84 left of the centre, where it is violet.
    const QColor onRing = ringsImage.pixelColor(110 - 84, 110);
    const QColor noRing = stillImage.pixelColor(110 - 84, 110);
    EXPECT_GT(onRing.alpha(), noRing.alpha());

    scanning.show();
    EXPECT_TRUE(scanning.isAnimating());
    ASSERT_TRUE(QTest::qWaitFor([&] { return scanning.rotation() > 0.0; }, 2000));
    scanning.hide();
    EXPECT_FALSE(scanning.isAnimating());
    // Hiding also resets the rotation to zero.
    EXPECT_DOUBLE_EQ(scanning.rotation(), 0.0);
}

}  // namespace
