// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Symbols: the named icons the screens ask for ("gearshape.2.fill"), drawn as glyphs of the
// Material Icons font in the colour the screen gives.
//
// Write every symbol name in code as a `_sym` literal ("trash.fill"_sym); a test reads the sources
// for those literals and checks each one is in the table.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <optional>

class QPainter;
class QRectF;

namespace platform {

// The glyph (one character of the Material Icons font) for a symbol name, if the table has it.
std::optional<QString> symbolGlyph(const QString& name);
bool hasSymbol(const QString& name);
QStringList knownSymbolNames();

// Reads the icon font's file and the symbol table now, on the caller's thread, so the first symbol
// drawn finds them ready (both are read once per process, whoever asks first).
void preloadSymbolFont();

// The icon font at a pixel size (loaded from the system fonts on first use).
QFont symbolFont(qreal pixelSize);

// Draws the symbol centred in `rect`; unknown names draw nothing.
void drawSymbol(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color);

// The symbol as a pixmap / icon of the given square size.
QPixmap symbolPixmap(const QString& name, int size, const QColor& color, qreal devicePixelRatio = 1.0);
QIcon symbolIcon(const QString& name, int size, const QColor& color);

}  // namespace platform

inline QString operator""_sym(const char* text, std::size_t length) {
    return QString::fromLatin1(text, qsizetype(length));
}
