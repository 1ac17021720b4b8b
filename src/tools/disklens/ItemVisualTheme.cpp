// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/disklens/ItemVisualTheme.h"

#include <algorithm>

#include "style/Color.h"

QString ItemVisualTheme::accentHex(DiskFileType kind, bool isDirectory) {
    if (isDirectory) return QStringLiteral("0A84FF");
    switch (kind) {
        case DiskFileType::all: return QStringLiteral("8E8E93");
        case DiskFileType::folder: return QStringLiteral("0A84FF");
        case DiskFileType::pdf: return QStringLiteral("FF3B30");
        case DiskFileType::document: return QStringLiteral("5E5CE6");
        case DiskFileType::image: return QStringLiteral("06B6D4");
        case DiskFileType::video: return QStringLiteral("FF9500");
        case DiskFileType::audio: return QStringLiteral("AF52DE");
        case DiskFileType::code: return QStringLiteral("34C759");
        case DiskFileType::zip: return QStringLiteral("FF9F0A");
        case DiskFileType::app: return QStringLiteral("FF2D55");
        case DiskFileType::other: return QStringLiteral("8E8E93");
    }
    return QStringLiteral("8E8E93");
}

// The fields are filled in declaration order: name, light fill, light border, dark fill, dark
// border, accent, icon background, icon foreground. The accent drives the last three, with the
// icon background at 14% of it. The name is "Folder" for any directory, else the kind's label.
ItemVisualTheme ItemVisualTheme::theme(DiskFileType kind, bool isDirectory) {
    const QColor accent = Color::hex(accentHex(kind, isDirectory));
    return {isDirectory ? QStringLiteral("Folder") : DiskFileTypes::label(kind),
            QColor(Qt::white),
            Color::withOpacity(Qt::black, 0.08),
            Color::hex(u"1E2126"),
            Color::withOpacity(Qt::white, 0.09),
            accent,
            Color::withOpacity(accent, 0.14),
            accent};
}

// Returns a changed copy and leaves this shape as it is. Insets add up: inset(2).inset(3) is inset
// by 5, and the path, the tab width and the radius all shrink with it.
FolderTabShape FolderTabShape::inset(double amount) const {
    FolderTabShape copy = *this;
    copy.insetAmount += amount;
    return copy;
}

// Measured on the inset frame. With the default ratio 0.5, a 200-wide frame gives 100, a 400-wide
// frame is held at 130, and an 80-wide frame is raised to 55.
double FolderTabShape::tabWidth(const QRectF& frame) const {
    const QRectF r = frame.adjusted(insetAmount, insetAmount, -insetAmount, -insetAmount);
    return std::clamp(tabWidthRatio * r.width(), 55.0, 130.0);
}

// The radius shrinks by the inset so that nested outlines keep the same corner centres. The
// default 10 with inset 3 gives 7, and inset 9 gives 2 rather than 1.
double FolderTabShape::radius() const { return std::max(2.0, cornerRadius - insetAmount); }

// Traces the outline from the left edge below the top-left corner: the rounded corner, the top
// edge to the tab, a curve down by tabHeight, the lower top edge to the right, then the right,
// bottom and left edges with rounded corners.
QPainterPath FolderTabShape::path(const QRectF& frame) const {
    const QRectF r = frame.adjusted(insetAmount, insetAmount, -insetAmount, -insetAmount);
    const double w = tabWidth(frame);
    const double rad = radius();
    const double d = 2 * rad;
    QPainterPath p;
    p.moveTo(r.left(), r.top() + rad);
    // Qt's arcs run counter-clockwise for positive sweeps in y-up terms; on screen (y down) a
    // negative sweep turns clockwise, which is the outline's direction.
    p.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
    // The flat tab edge stops 4 short of the tab width. The cubic then runs from w-4 on the top to
    // w+14 at tabHeight below, with control points at w+4 and w+6, so the step eases in and out.
    p.lineTo(r.left() + w - 4, r.top());
    p.cubicTo(r.left() + w + 4, r.top(), r.left() + w + 6, r.top() + tabHeight, r.left() + w + 14, r.top() + tabHeight);
    // Everything right of the tab sits tabHeight lower, so the top-right corner's arc starts at
    // r.top() + tabHeight.
    p.lineTo(r.right() - rad, r.top() + tabHeight);
    p.arcTo(QRectF(r.right() - d, r.top() + tabHeight, d, d), 90, -90);
    p.lineTo(r.right(), r.bottom() - rad);
    p.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0, -90);
    p.lineTo(r.left() + rad, r.bottom());
    p.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 270, -90);
    p.closeSubpath();
    return p;
}
