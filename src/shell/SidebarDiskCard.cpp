// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SidebarDiskCard.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "shell/AppState.h"
#include "shell/SidebarRules.h"
#include "style/Color.h"
#include "style/Formatters.h"
#include "style/Theme.h"
#include "style/Typography.h"

// The card keeps no copy of the figures. It repaints on each systemMetricsChanged and reads the
// latest snapshot from AppState when it paints.
SidebarDiskCard::SidebarDiskCard(AppState& state, QWidget* parent) : QWidget(parent), m_state(state) {
    // The fixed height is the sum of the rows paintEvent steps through: an 8-point margin, a
    // 15-point title row, a 5-point gap, the 5-point bar, a 5-point gap, a 14-point size line and
    // an 8-point margin, 60 points in all. Change a row in both places.
    setFixedHeight(8 + 15 + 5 + 5 + 5 + 14 + 8);
    connect(&m_state, &AppState::systemMetricsChanged, this, qOverload<>(&QWidget::update));
}

// The volume whose figures the card shows, by the name the disk lists and the companion give it.
QString SidebarDiskCard::title() const { return m_state.systemMetrics().shownDiskName(); }

void SidebarDiskCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = Theme::isDarkAppearance();
    const SystemMetrics& m = m_state.systemMetrics();
    const QColor label = QApplication::palette().color(QPalette::WindowText);
    const QColor secondary = Color::withOpacity(label, 0.55);
    // The side inset is 12 points. The vertical inset is the same 8-point margin counted in the
    // fixed height.
    const QRectF inner = QRectF(rect()).adjusted(12, 8, -12, -8);

    qreal y = inner.top();
    p.setFont(Typography::system(11, QFont::DemiBold));
    p.setPen(label);
    // The volume name and the usage text share one 15-point row rect and are told apart only by
    // their alignment, left and right.
    p.drawText(QRectF(inner.left(), y, inner.width(), 15), Qt::AlignLeft | Qt::AlignVCenter, title());
    p.setFont(Typography::monospaced(10, QFont::Bold));
    p.setPen(Color::appBlue());
    p.drawText(QRectF(inner.left(), y, inner.width(), 15), Qt::AlignRight | Qt::AlignVCenter,
               SidebarRules::diskUsageText(m.diskSpace()));
    y += 15 + 5;

    const QRectF track(inner.left(), y, inner.width(), 5);
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, 2.5, 2.5);
    p.fillPath(trackPath, dark ? Color::withOpacity(Qt::white, 0.12) : Color::withOpacity(Qt::black, 0.08));
    // diskBarWidth keeps the fill at 4 points or wider, so a nearly empty disk still shows a stub.
    // On a 215-wide card the track is 191 points, so a 40% share fills 76.4.
    const QRectF bar(track.left(), y, SidebarRules::diskBarWidth(track.width(), m.diskSpace()), 5);
    // The gradient spans the filled bar rather than the track, so the full blue-to-cyan range
    // shows at any share.
    QLinearGradient gradient(bar.topLeft(), bar.topRight());
    gradient.setColorAt(0, Color::appBlue());
    gradient.setColorAt(1, Color::appCyan());
    QPainterPath barPath;
    barPath.addRoundedRect(bar, 2.5, 2.5);
    p.fillPath(barPath, gradient);
    y += 5 + 5;

    const QRectF line(inner.left(), y, inner.width(), 14);
    p.setFont(Typography::system(10, QFont::Medium));
    p.setPen(secondary);
    // Free space goes on the left in medium weight, and the total goes on the right in regular
    // weight, both in the faded secondary colour.
    p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, Formatters::formatBytes(m.freeDiskBytes) + QStringLiteral(" free"));
    p.setFont(Typography::system(10));
    p.drawText(line, Qt::AlignRight | Qt::AlignVCenter, Formatters::formatBytes(m.totalDiskBytes));
}
