#include "tools/vitals/AppRowPainting.h"

#include <QListView>
#include <QPainter>

#include "monitoring/ProcessRecords.h"
#include "platform/Symbols.h"
#include "toolkit/PaintedWidgets.h"

namespace vitals_rows {

QPixmap AppIconCache::icon(const std::optional<QString>& bundleId, int size) const {
    if (!bundleId) return {};
    const QString key = *bundleId + QLatin1Char('@') + QString::number(size);
    auto found = m_icons.find(key);
    if (found == m_icons.end()) {
        AggregatedAppProcessInfo probe;
        probe.bundleId = bundleId;
        const QIcon icon = probe.appIcon();
        found = m_icons.insert(key, icon.isNull() ? QPixmap() : icon.pixmap(size, size));
    }
    return *found;
}

void drawAppIcon(QPainter* p, const QRect& rect, const QPixmap& icon, const QString& tintHex) {
    if (!icon.isNull()) {
        p->drawPixmap(rect, icon);
        return;
    }
    p->setPen(Qt::NoPen);
    p->setBrush(ToolWidgets::hex(tintHex, 0.15));
    p->drawRoundedRect(QRectF(rect), 6, 6);
    const int glyph = 17;
    p->drawPixmap(QRect(rect.center().x() - glyph / 2, rect.center().y() - glyph / 2, glyph, glyph),
                  platform::symbolPixmap(QStringLiteral("app.fill"), glyph, ToolWidgets::hex(tintHex), 2.0));
}

void setUpRowList(QListView* list, const QString& accessibleName) {
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::NoFocus);
    list->setMouseTracking(true);
    list->setResizeMode(QListView::Adjust);
    list->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    list->setAccessibleName(accessibleName);
}

}  // namespace vitals_rows
