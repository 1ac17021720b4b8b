// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the two painted application lists of the vitals screen (the process list and "Worth a
// Look") share: the list's look, and each row's application icon or, where none is found, a tile
// tinted in the list's colour with the application symbol.

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QString>
#include <optional>

class QListView;
class QPainter;
class QRect;

namespace vitals_rows {

// The icons of the applications a list shows, scaled once per desktop id and size (a null pixmap
// while the shared icon store is still looking, the list repainting when it is done, or when none
// was found), and the symbols its rows draw, drawn once per name, size and colour rather than on
// every paint of a row.
class AppIconCache {
public:
    QPixmap icon(const std::optional<QString>& bundleId, int size) const;
    QPixmap symbol(const QString& name, int size, const QColor& color) const;

private:
    mutable QHash<QString, QPixmap> m_icons;
    mutable QHash<QString, QPixmap> m_symbols;
};

// Draws `icon` in `rect`, else the tile: `tintHex` at 15 % behind the application symbol (from
// `symbols`).
void drawAppIcon(QPainter* painter, const QRect& rect, const QPixmap& icon, const QString& tintHex,
                 const AppIconCache& symbols);

// A list as tall as its rows inside the scrolling screen: no frame, no scroll bars, no selection
// or focus, transparent, following the pointer for its painted buttons.
void setUpRowList(QListView* list, const QString& accessibleName);

}  // namespace vitals_rows
