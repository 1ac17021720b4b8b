// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws the performance snapshot card (600 × 315 points): header with badge, chip and uptime,
// four stat tiles, up to four application tiles and the footer, in a dark or light variant.

#include <QList>
#include <QRectF>

#include "tools/vitals/SnapshotCardContent.h"

class QPainter;

// Where each part of the card lies, in points.
struct SnapshotCardLayout {
    QRectF card;
    QRectF badge;
    QRectF chip;
    QList<QRectF> statTiles;
    QRectF appsHeading;
    QList<QRectF> appTiles;
    QRectF footer;
};

namespace snapshot_card {

constexpr qreal kWidth = 600;
constexpr qreal kHeight = 315;

SnapshotCardLayout layout(const SnapshotCardContent& content);

// Paints the card into the painter's 600 × 315 point space.
void paint(QPainter& painter, const SnapshotCardContent& content, bool isDark);

}  // namespace snapshot_card
