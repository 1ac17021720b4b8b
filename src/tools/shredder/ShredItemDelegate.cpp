// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/shredder/ShredItemDelegate.h"

#include <QFontMetricsF>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>

#include "platform/Symbols.h"
#include "style/Typography.h"
#include "tools/shredder/ShredItemListModel.h"
#include "tools/shredder/ShredLook.h"

namespace {
// A row's card is its rect less the bottom 8 points, which stay empty as the gap between rows and
// are counted in kRowHeight.
QRectF card(const QRect& row) { return QRectF(row).adjusted(0, 0, 0, -8); }
// The remove glyph's side: 14 * 1.3 = 18.2 points.
constexpr double kRemoveGlyph = 14 * 1.3;
}  // namespace

// Shared by paint and editorEvent, so the drawn glyph and the click target are the same square.
// For a row at 0,0 of 300 by 52 the card is 44 high, so the square starts at x = 300 - 14 - 18.2 =
// 267.8 and y = 22 - 9.1 = 12.9.
QRectF ShredItemDelegate::removeButtonRect(const QRect& rowRect) {
    const QRectF c = card(rowRect);
    return QRectF(c.right() - 14 - kRemoveGlyph, c.center().y() - kRemoveGlyph / 2, kRemoveGlyph, kRemoveGlyph);
}

void ShredItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    using namespace ShredLook;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    const QRectF c = card(option.rect);
    painter->setPen(QPen(divider(), 1));
    painter->setBrush(surface());
    // Insetting by half a point puts the 1-point border on pixel centres so it stays crisp.
    painter->drawRoundedRect(c.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);

    const QRectF content = c.adjusted(14, 10, -14, -10);
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    icon.paint(painter, QRect(int(content.left()), int(content.center().y() - 12), 24, 24));

    // The cast relies on this delegate being used only with a ShredItemListModel.
    const bool removable = static_cast<const ShredItemListModel*>(index.model())->showsRemoveButtons();
    // Text space is taken from the right: first the remove glyph and its 12-point gap when shown,
    // then the size text and its gap; what remains is for the name and path.
    double right = content.right();
    if (removable) {
        platform::drawSymbol(*painter, removeButtonRect(option.rect), "xmark.circle.fill"_sym, secondaryText());
        right -= kRemoveGlyph + 12;
    }
    const QFont sizeFont = Typography::monospaced(11);
    const QString size = index.data(ShredItemListModel::SizeTextRole).toString();
    const double sizeWidth = QFontMetricsF(sizeFont).horizontalAdvance(size);
    painter->setFont(sizeFont);
    painter->setPen(secondaryText());
    painter->drawText(QRectF(right - sizeWidth, content.top(), sizeWidth, content.height()),
                      Qt::AlignRight | Qt::AlignVCenter, size);
    right -= sizeWidth + 12;

    const double textX = content.left() + 24 + 12;
    // On a row too narrow for the size text the width is held at zero rather than going negative.
    const double width = std::max(0.0, right - textX);
    const QFont nameFont = Typography::system(13, QFont::Medium);
    const QFont pathFont = Typography::monospaced(10);
    const double nameHeight = QFontMetricsF(nameFont).height();
    const double pathHeight = QFontMetricsF(pathFont).height();
    // Centres the two lines, with 2 points between them, on the card's middle.
    const double top = content.center().y() - (nameHeight + 2 + pathHeight) / 2;
    painter->setFont(nameFont);
    painter->setPen(primaryText());
    painter->drawText(QRectF(textX, top, width, nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetricsF(nameFont).elidedText(index.data().toString(), Qt::ElideRight, width));
    painter->setFont(pathFont);
    painter->setPen(secondaryText());
    painter->drawText(QRectF(textX, top + nameHeight + 2, width, pathHeight), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetricsF(pathFont).elidedText(index.data(ShredItemListModel::PathRole).toString(),
                                                         Qt::ElideMiddle, width));
    // restore undoes the fonts, pens and hints set here, so the painter goes back to the view as
    // it came.
    painter->restore();
}

// Every row has the same height; the width is whatever the view offers.
QSize ShredItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return QSize(option.rect.width(), kRowHeight);
}

bool ShredItemDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
    // Only a release acts, and only inside the remove square while remove buttons are shown;
    // returning true keeps the base delegate from also handling that click, and every other event
    // goes to the base delegate.
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const bool removable = static_cast<const ShredItemListModel*>(model)->showsRemoveButtons();
        if (removable && removeButtonRect(option.rect).contains(mouse->position())) {
            emit removeRequested(index.data(ShredItemListModel::IdRole).toString());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
