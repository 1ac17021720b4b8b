// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PulsingRadarView: the scanning radar — a glowing violet disc that breathes, a turning gradient
// ring and a fading outer ring while scanning; only the still disc otherwise. Its animations start
// when it comes on screen while scanning and run while it stays there; leaving the screen stops
// them and a later return starts afresh.

#include <QSequentialAnimationGroup>
#include <QVariantAnimation>
#include <QWidget>

class PulsingRadarView : public QWidget {
    Q_OBJECT

public:
    explicit PulsingRadarView(bool isScanning, QWidget* parent = nullptr);

    bool isScanning() const { return m_isScanning; }
    // Redraws with the rings shown or hidden; animations begin only on the next appearance.
    void setScanning(bool scanning);

    double rotation() const { return m_rotation; }
    double pulseScale() const { return m_pulseScale; }
    double pulseOpacity() const { return m_pulseOpacity; }
    bool isAnimating() const;

    QSize sizeHint() const override { return {220, 220}; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_isScanning;
    double m_rotation = 0.0;
    double m_pulseScale = 1.0;
    double m_pulseOpacity = 0.8;
    QVariantAnimation m_rotationAnimation;
    QVariantAnimation m_pulseAnimation;
};
