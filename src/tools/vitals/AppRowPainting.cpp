// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/vitals/AppRowPainting.h"

#include <QListView>
#include <QPainter>

#include "platform/Symbols.h"
#include "toolkit/AppIconStore.h"
#include "toolkit/PaintedWidgets.h"

namespace vitals_rows {

// Keyed by id and size as "<id>@<size>"; an empty id gives a null pixmap, so drawAppIcon draws the
// tile.
QPixmap AppIconCache::icon(const std::optional<QString>& bundleId, int size) const {
    if (!bundleId) return {};
    const QString key = *bundleId + QLatin1Char('@') + QString::number(size);
    auto found = m_icons.find(key);
    if (found == m_icons.end()) {
        // Never a file search while painting: the store finds it on a worker, the list repaints.
        const QIcon icon = app_icons::AppIconStore::shared().iconForApplication(bundleId);
        // A null icon is not stored, so each paint asks the store again until it has one;
        // setUpRowList repaints the list when icons arrive.
        if (icon.isNull()) return {};
        found = m_icons.insert(key, icon.pixmap(size, size));
    }
    return *found;
}

QPixmap AppIconCache::symbol(const QString& name, int size, const QColor& color) const {
    // The colour's RGBA in hex is part of the key, so each tint of a symbol is drawn once; this
    // code only ever adds entries.
    const QString key = name + QLatin1Char('@') + QString::number(size) + QLatin1Char('@') +
                        QString::number(color.rgba(), 16);
    auto found = m_symbols.find(key);
    if (found == m_symbols.end()) found = m_symbols.insert(key, platform::symbolPixmap(name, size, color, 2.0));
    return *found;
}

// A found icon is scaled into the whole rect. Otherwise a rounded tile in the tint at 0.15 gets a
// 17 point symbol centred on it: a 28 square at (12, 15) centres at (25, 28), so the symbol sits
// at (17, 20).
void drawAppIcon(QPainter* p, const QRect& rect, const QPixmap& icon, const QString& tintHex,
                 const AppIconCache& symbols) {
    if (!icon.isNull()) {
        p->drawPixmap(rect, icon);
        return;
    }
    p->setPen(Qt::NoPen);
    p->setBrush(ToolWidgets::hex(tintHex, 0.15));
    p->drawRoundedRect(QRectF(rect), 6, 6);
    const int glyph = 17;
    p->drawPixmap(QRect(rect.center().x() - glyph / 2, rect.center().y() - glyph / 2, glyph, glyph),
                  symbols.symbol(QStringLiteral("app.fill"), glyph, ToolWidgets::hex(tintHex)));
}

void setUpRowList(QListView* list, const QString& accessibleName) {
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::NoFocus);
    list->setMouseTracking(true);
    // Adjust re-lays the items when the width changes; the fixed vertical policy leaves the height
    // to the list's owner.
    list->setResizeMode(QListView::Adjust);
    list->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    list->setAccessibleName(accessibleName);
    // With the viewport as receiver, the connection ends when the list does; each arrival of icons
    // repaints the list's rows.
    QObject::connect(&app_icons::AppIconStore::shared(), &app_icons::AppIconStore::iconsArrived, list->viewport(),
                     qOverload<>(&QWidget::update));
}

}  // namespace vitals_rows
