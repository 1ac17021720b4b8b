// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/components/ConfettiBurstView.h"

#include <QPainter>

#include "style/Color.h"

namespace {

// This is the 45 dots promised in the header.
constexpr int kParticleCount = 45;

// generateDouble lies in [0, 1), so the result lies in [low, high). For example, 0.5 with
// 150...650 gives 400.
double uniform(QRandomGenerator& random, double low, double high) {
    return low + random.generateDouble() * (high - low);
}

}  // namespace

// The list is built once, on first use, and its order is the order the header lists the colours
// in.
const QList<QColor>& confettiPalette() {
    static const QList<QColor> palette = {Color::appBlue(), Color::appCyan(), Color::appGreen(),
                                          Color::appIndigo(), Color::appOrange(), QColor(Qt::white)};
    return palette;
}

QList<ConfettiParticle> spawnConfettiParticles(QRandomGenerator& random) {
    QList<ConfettiParticle> particles;
    particles.reserve(kParticleCount);
    const QList<QColor>& palette = confettiPalette();
    for (int i = 0; i < kParticleCount; ++i) {
        ConfettiParticle p;
        // Equality compares only this id, so two dots with the same position and colour still
        // differ.
        p.id = QUuid::createUuid();
        p.x = uniform(random, 150, 650);
        p.y = uniform(random, 100, 400);
        p.vx = uniform(random, -3, 3);
        p.vy = uniform(random, -4, -1);
        p.size = uniform(random, 4, 9);
        // bounded(n) gives 0...n-1, so the index always falls inside the six colours.
        p.color = palette[int(random.bounded(quint32(palette.size())))];
        p.opacity = 1.0;
        particles << p;
    }
    return particles;
}

ConfettiBurstView::ConfettiBurstView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // With a translucent background, only the dots cover what lies beneath the view.
    setAttribute(Qt::WA_TranslucentBackground);
}

void ConfettiBurstView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Every return to the screen replaces the earlier burst with a new one.
    m_particles = spawnConfettiParticles(*QRandomGenerator::global());
    update();
}

void ConfettiBurstView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const ConfettiParticle& p : m_particles) {
        // The painter's opacity and brush carry over from one dot to the next, so each dot sets
        // its own.
        painter.setOpacity(p.opacity);
        painter.setBrush(p.color);
        painter.drawEllipse(QRectF(p.x, p.y, p.size, p.size));
    }
}
