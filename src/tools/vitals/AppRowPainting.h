#pragma once
// What the two painted application lists of the vitals screen (the process list and "Worth a
// Look") share: the list's look, and each row's application icon or, where none is found, a tile
// tinted in the list's colour with the application symbol.

#include <QHash>
#include <QPixmap>
#include <QString>
#include <optional>

class QListView;
class QPainter;
class QRect;

namespace vitals_rows {

// The icons of the applications a list shows, scaled once per desktop id and size; a null pixmap
// while the shared icon store is still looking (the list repaints when it is done) or found none.
class AppIconCache {
public:
    QPixmap icon(const std::optional<QString>& bundleId, int size) const;

private:
    mutable QHash<QString, QPixmap> m_icons;
};

// Draws `icon` in `rect`, else the tile: `tintHex` at 15 % behind the application symbol.
void drawAppIcon(QPainter* painter, const QRect& rect, const QPixmap& icon, const QString& tintHex);

// A list as tall as its rows inside the scrolling screen: no frame, no scroll bars, no selection
// or focus, transparent, following the pointer for its painted buttons.
void setUpRowList(QListView* list, const QString& accessibleName);

}  // namespace vitals_rows
