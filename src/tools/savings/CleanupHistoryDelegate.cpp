// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/savings/CleanupHistoryDelegate.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QPainter>

#include "style/Color.h"
#include "style/Formatters.h"
#include "style/Typography.h"
#include "tools/savings/CleanupHistoryModel.h"
#include "tools/savings/SavingsLook.h"
#include "tools/savings/SavingsRules.h"

// Lays a row out from both ends: the icon tile on the left, then a right-aligned bytes-over-date
// column as wide as its wider text, then the title and notes filling the gap between the two.
void CleanupHistoryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    using namespace SavingsLook;
    // The render hints and pens set below would otherwise stay on the painter the view hands to
    // the next item; restore() at the end undoes them.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    // With kRowHeight 46, taking 7 off the top and the bottom leaves 32, the tile's exact height.
    const QRectF row = QRectF(option.rect).adjusted(4, 7, -4, -7);
    const QString category = index.data(CleanupHistoryModel::CategoryRole).toString();
    // A 32 by 32 tile, vertically centred at the row's left edge, radius 7, tinted at 14 % of the
    // category accent; the 13-point symbol is drawn 16.9 wide by paintIconTile.
    paintIconTile(*painter, QRectF(row.left(), row.center().y() - 16, 32, 32), 7,
                  SavingsRules::accentForCategory(category), 0.14,
                  SavingsRules::historyIcon(index.data(CleanupHistoryModel::IconRole).toString()), 13);

    const QFont bytesFont = Typography::monospaced(12, QFont::Bold);
    const QFont dateFont = Typography::system(9.5);
    const QString bytes = Formatters::formatBytes(index.data(CleanupHistoryModel::BytesRole).toLongLong());
    const QString when = Formatters::formatRelativeDate(index.data(CleanupHistoryModel::TimestampRole).toDateTime());
    // Both trailing texts share one column width, so their right edges line up and neither is cut
    // by its own rect; e.g. bytes 60 wide and date 48 wide give a column 60 wide.
    const double trailing = std::max(QFontMetricsF(bytesFont).horizontalAdvance(bytes),
                                     QFontMetricsF(dateFont).horizontalAdvance(when));
    const double bytesHeight = QFontMetricsF(bytesFont).height();
    const double dateHeight = QFontMetricsF(dateFont).height();
    // The bytes and date lines, with 2 points between them, are centred as one block on the row's
    // middle.
    const double trailingTop = row.center().y() - (bytesHeight + 2 + dateHeight) / 2;
    drawElided(*painter, QRectF(row.right() - trailing, trailingTop, trailing, bytesHeight), bytes, bytesFont,
               Color::hex(u"34C759"), Qt::AlignRight | Qt::AlignVCenter);
    drawElided(*painter, QRectF(row.right() - trailing, trailingTop + bytesHeight + 2, trailing, dateHeight), when,
               dateFont, secondaryText(), Qt::AlignRight | Qt::AlignVCenter);

    const QFont titleFont = Typography::system(12, QFont::DemiBold);
    const QFont notesFont = Typography::system(10);
    const double titleHeight = QFontMetricsF(titleFont).height();
    const double notesHeight = QFontMetricsF(notesFont).height();
    const double textX = row.left() + 32 + 12;
    // The title column starts 12 after the tile and stops 12 before the trailing column; on a very
    // narrow row it is clamped to 0 rather than going negative.
    const double textWidth = std::max(0.0, row.right() - trailing - 12 - textX);
    const double textTop = row.center().y() - (titleHeight + 2 + notesHeight) / 2;
    drawElided(*painter, QRectF(textX, textTop, textWidth, titleHeight), category, titleFont, titleText());
    drawElided(*painter, QRectF(textX, textTop + titleHeight + 2, textWidth, notesHeight),
               index.data(CleanupHistoryModel::NotesRole).toString(), notesFont, secondaryText());

    // Only rows above the last get a divider. It starts 46 in from the row's left, so it does not
    // run under the tile column, and uses 40 % of the divider colour's alpha.
    if (index.row() < index.model()->rowCount() - 1) {
        const QColor line = divider();
        painter->fillRect(QRectF(option.rect.left() + 46, option.rect.bottom(), option.rect.width() - 46, 1),
                          Color::withOpacity(line, line.alphaF() * 0.4));
    }
    painter->restore();
}

// Every row is kRowHeight tall whatever its content, which HistoryPanel relies on when it sizes
// the list.
QSize CleanupHistoryDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return QSize(option.rect.width(), kRowHeight);
}
