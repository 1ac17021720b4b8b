// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colours one disk-lens item is painted with (card and list row), chosen by its kind and
// whether it is a folder, and the outline of a folder with a tab on its top-left corner.

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include "core/DiskFileType.h"

struct ItemVisualTheme {
    QString name;
    QColor fillLight;
    QColor borderLight;
    QColor fillDark;
    QColor borderDark;
    QColor accentColor;
    QColor iconBg;
    QColor iconFg;

    static ItemVisualTheme theme(DiskFileType kind, bool isDirectory);
    // The accent's hex digits for a kind (the folder accent for any directory).
    static QString accentHex(DiskFileType kind, bool isDirectory);
};

struct FolderTabShape {
    double tabWidthRatio = 0.5;
    double tabHeight = 14;
    double cornerRadius = 10;
    double insetAmount = 0;

    FolderTabShape inset(double amount) const;
    double tabWidth(const QRectF& frame) const;  // clamped to 55..130
    double radius() const;                       // corner radius less the inset, at least 2
    QPainterPath path(const QRectF& frame) const;
};
