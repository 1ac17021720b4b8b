// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ConfettiBurstView: a decorative overlay that scatters 45 coloured dots over a fixed region each
// time it comes on screen. Clicks pass through it to the controls beneath.
//
// The dots stay where they were spawned: the burst is a still scatter, so the view repaints only
// when a new burst is spawned or the window asks, not on every frame.

#include <QColor>
#include <QList>
#include <QRandomGenerator>
#include <QUuid>
#include <QWidget>

struct ConfettiParticle {
    QUuid id;
    double x = 0;   // left edge of the dot, in the view's own coordinates
    double y = 0;   // top edge
    double vx = 0;  // velocity drawn at spawn (kept with the dot; nothing moves it)
    double vy = 0;  // negative: upwards
    double size = 0;
    QColor color;
    double opacity = 1.0;
    bool operator==(const ConfettiParticle& other) const { return id == other.id; }
};

// A fresh burst: 45 dots at x 150...650, y 100...400, vx -3...3, vy -4...-1, size 4...9, each in
// one of the six palette colours (blue, cyan, green, indigo, orange, white), opacity 1.
QList<ConfettiParticle> spawnConfettiParticles(QRandomGenerator& random);
// The six palette colours in order.
const QList<QColor>& confettiPalette();

class ConfettiBurstView : public QWidget {
    Q_OBJECT

public:
    explicit ConfettiBurstView(QWidget* parent = nullptr);

    const QList<ConfettiParticle>& particles() const { return m_particles; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QList<ConfettiParticle> m_particles;
};
