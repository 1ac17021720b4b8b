// SPDX-License-Identifier: GPL-3.0-or-later
#include "style/Typography.h"

#include <QGuiApplication>
#include <QScreen>

namespace Typography {
namespace {

QFont make(const QString& family, qreal points, QFont::Weight weight) {
    QFont font(family);
    // Sizes are device-independent pixels; Qt sizes fonts in typographic points, so convert
    // through the screen's logical resolution to keep fractional sizes (10.5, 11.5).
    qreal dpi = 96.0;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) dpi = screen->logicalDotsPerInch();
    font.setPointSizeF(qMax<qreal>(1.0, points) * 72.0 / dpi);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

}  // namespace

QFont system(qreal points, QFont::Weight weight) { return make(QStringLiteral("Inter"), points, weight); }
QFont rounded(qreal points, QFont::Weight weight) { return make(QStringLiteral("Inter"), points, weight); }
QFont monospaced(qreal points, QFont::Weight weight) {
    return make(QStringLiteral("DejaVu Sans Mono"), points, weight);
}

QFont application() { return system(13); }

QFont tracked(QFont font, qreal points) {
    font.setLetterSpacing(QFont::AbsoluteSpacing, points);
    return font;
}

}  // namespace Typography
