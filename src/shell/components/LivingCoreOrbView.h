// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// LivingCoreOrbView: a glowing status orb — a breathing glow, two slowly counter-turning rings,
// a progress arc while scanning and a short status in the centre ("READY", the percentage and
// "SCANNING", "PURGING", or the size reclaimed). It does no work of its own: the caller gives the
// state and the appearance. Its idle animations run only while it is on screen.

#include <QColor>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>

struct CoreOrbState {
    enum class Kind { scanning, completed, idle, cleaning };
    Kind kind = Kind::idle;
    double progress = 0.0;      // scanning: fraction done, expected within 0...1
    qint64 reclaimedBytes = 0;  // completed

    static CoreOrbState idle() { return {}; }
    static CoreOrbState scanning(double progress) { return {Kind::scanning, progress, 0}; }
    static CoreOrbState cleaning() { return {Kind::cleaning, 0.0, 0}; }
    static CoreOrbState completed(qint64 reclaimedBytes) { return {Kind::completed, 0.0, reclaimedBytes}; }
    bool operator==(const CoreOrbState&) const = default;
};

// What the centre shows for a state.
struct CoreOrbCentre {
    enum class Lead { sparkles, figure, spinner };
    Lead lead = Lead::sparkles;
    QString figure;        // the percentage or the size's number (Lead::figure)
    QString caption;       // the second line
    double spacing = 3.0;  // between the two lines
    double tracking = 1.5; // letter spacing of the caption
    QColor captionColor;
    bool showsProgressArc = false;
    bool operator==(const CoreOrbCentre&) const = default;

    static CoreOrbCentre forState(const CoreOrbState& state, bool isDark);
};

// "42%" for 0.427: the whole part of progress x 100, cut towards zero (1.5 gives "150%").
// A progress that is not a finite number shows as "0%".
QString coreOrbPercentText(double progress);

class LivingCoreOrbView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSide = 180;

    LivingCoreOrbView(const CoreOrbState& state, bool isDark, QWidget* parent = nullptr);

    CoreOrbState state() const { return m_state; }
    // A new state replaces the centre (and adds or removes the arc) at once; only a change of
    // the scanning progress animates (ease-in-out, 0.2 s).
    void setState(const CoreOrbState& state);
    bool isDark() const { return m_isDark; }

    double rotation() const { return m_rotation; }
    double pulseScale() const;
    // Whether the idle animations are running (they run only while the orb is on screen).
    bool isAnimating() const;

    QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void paintCentre(QPainter& painter, const QPointF& centre);
    void updateSpinner();

    CoreOrbState m_state;
    bool m_isDark;
    double m_rotation = 0.0;
    double m_pulse = 0.0;  // 0: glow at 0.94, 1: at 1.08
    double m_arc = 0.0;    // the arc's drawn length
    double m_spinner = 0.0;
    QVariantAnimation m_rotationAnimation;
    QVariantAnimation m_pulseAnimation;
    QVariantAnimation m_arcAnimation;
    QVariantAnimation m_spinnerAnimation;
};
