// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/files/LargeFileRowDelegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "platform/Symbols.h"
#include "style/Formatters.h"
#include "style/Typography.h"
#include "toolkit/SelectableList.h"
#include "toolkit/ToolWidgets.h"
#include "tools/files/FilesPainting.h"
#include "tools/files/FilesScreenRules.h"
#include "tools/files/LargeFilesListModel.h"

using namespace ToolWidgets;
namespace R = FilesScreenRules;

namespace {
// The margin around the list's edges, which also sits above the first card and below the last.
constexpr int kInset = 24;
// The gap above each card after the first.
constexpr int kSpacing = 8;
// The card's own height; sizeHint adds the gaps around it.
constexpr int kRowHeight = 50;
}  // namespace

LargeFileRowDelegate::LargeFileRowDelegate(LargeFilesListModel* model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model) {}

QRectF LargeFileRowDelegate::cardRect(const QRect& row, int index) const {
    // The first card starts kInset below its row's top, every other card kSpacing below; the sides
    // lose kInset each.
    QRectF card = QRectF(row).adjusted(kInset, index == 0 ? kInset : kSpacing, -kInset, 0);
    // Only the last card leaves kInset free at the bottom; with sizeHint's matching extra height,
    // every card stays kRowHeight tall.
    if (index == m_model->rowCount() - 1) card.setBottom(card.bottom() - kInset);
    return card;
}

QRectF LargeFileRowDelegate::tickRect(const QRectF& card) { return QRectF(card.left() + 14, card.center().y() - 8, 16, 16); }

QRectF LargeFileRowDelegate::revealRect(const QRectF& card) {
    return QRectF(card.right() - 14 - 16, card.center().y() - 8, 16, 16);
}

QSize LargeFileRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    // A single row is both first and last: 50 + 24 + 24 = 98 pixels tall, with its card running
    // from 24 to 74.
    int height = kRowHeight + (index.row() == 0 ? kInset : kSpacing);
    if (index.row() == m_model->rowCount() - 1) height += kInset;
    return ToolWidgets::listRowSize(height);
}

void LargeFileRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const ScannedItem& item = m_model->itemAt(index.row());
    const QRectF card = cardRect(option.rect, index.row());
    // Saved and restored around the row, so pens and fonts set here do not carry over to the next
    // row painted.
    p->save();
    FilesPainting::cardPart(*p, card, FilesPainting::Corners::all, 8,
                            pick(QColor::fromRgbF(0.12, 0.12, 0.12), Qt::white), hairline());
    // A row its clean keeps has no box: one drawn would look live and do nothing.
    if (selection::tickable(item))
        platform::drawSymbol(*p, tickRect(card), item.isSelected ? "checkmark.square.fill"_sym : "square"_sym,
                             item.isSelected ? primaryText() : secondaryText());
    const QRectF iconRect(tickRect(card).right() + 12, card.center().y() - 12, 24, 24);
    m_model->iconAt(index.row()).paint(p, iconRect.toRect());

    const QRectF reveal = revealRect(card);
    platform::drawSymbol(*p, reveal, "arrow.up.forward.app"_sym, secondaryText());
    const QFont sizeFont = Typography::monospaced(12, QFont::Bold);
    const QString size = Formatters::formatBytes(item.size);
    // At least 70 pixels wide, so sizes of different lengths right-align in one column.
    const double sizeWidth = std::max(70.0, QFontMetricsF(sizeFont).horizontalAdvance(size) + 2);
    const QRectF sizeRect(reveal.left() - 12 - sizeWidth, card.top(), sizeWidth, card.height());
    FilesPainting::line(*p, sizeRect, size, sizeFont, primaryText(), Qt::AlignRight | Qt::AlignVCenter);
    // The row is laid out from the right: reveal button, size, then the date if any; `right` is
    // where the name's space ends.
    double right = sizeRect.left() - 12;
    const QString date = R::largeFilesDate(item.dateModified);
    if (!date.isEmpty()) {
        const QFont dateFont = Typography::system(11);
        const double dateWidth = QFontMetricsF(dateFont).horizontalAdvance(date) + 2;
        FilesPainting::line(*p, QRectF(right - dateWidth, card.top(), dateWidth, card.height()), date, dateFont,
                            secondaryText());
        right -= dateWidth + 12;
    }
    const double left = iconRect.right() + 12;
    // A file the clean now keeps (put on the ignore list since the search) says why beside its
    // name, and so does one whose removal frees less than the size drawn.
    const QString note = R::largeFileNote(item);
    const QFont nameFont = Typography::system(12, QFont::Medium);
    const QFont badgeFont = Typography::system(9, QFont::Bold);
    // The badge takes its text width plus 12 of padding and a 6 pixel gap after the name; with no
    // note it takes nothing.
    const double badgeWidth = note.isEmpty() ? 0 : QFontMetricsF(badgeFont).horizontalAdvance(note) + 12 + 6;
    const QString name = R::shownName(item);
    // The name takes only its own width, so the badge sits just after a short name; a long name is
    // cut to the space left and elided.
    const double nameWidth = std::min(QFontMetricsF(nameFont).horizontalAdvance(name) + 2, right - left - badgeWidth);
    const QRectF nameLine(left, card.top() + 8, nameWidth, 17);
    FilesPainting::line(*p, nameLine, name, nameFont, primaryText(), Qt::AlignLeft | Qt::AlignVCenter, Qt::ElideRight);
    if (!note.isEmpty())
        FilesPainting::badge(*p, nameLine.right() + 6, nameLine.center().y(), note, badgeFont, QColor(255, 149, 0),
                             QColor(255, 149, 0, 46));
    // The path spans all the space between the icon and `right`, on a second line below the name.
    FilesPainting::line(*p, QRectF(left, card.top() + 27, right - left, 14), R::shownPath(item), Typography::monospaced(10),
                        secondaryText());
    p->restore();
}

bool LargeFileRowDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) {
    // Only the left button's release acts; press and move events fall through to the view.
    if (event->type() != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const ScannedItem& item = m_model->itemAt(index.row());
    const QRectF card = cardRect(option.rect, index.row());
    // The tick target is widened by 4 pixels on each side and, as in paint, exists only for a
    // tickable row.
    if (selection::tickable(item) && tickRect(card).adjusted(-4, -4, 4, 4).contains(mouse->position())) {
        emit tickClicked(item.id);
        return true;
    }
    if (revealRect(card).adjusted(-4, -4, 4, 4).contains(mouse->position())) {
        emit revealClicked(item.path);
        return true;
    }
    // A click elsewhere on the row is left to the view.
    return false;
}

bool LargeFileRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) {
    // Only the reveal button has a tooltip; any other help event goes to the base delegate.
    if (event->type() == QEvent::ToolTip && index.isValid() &&
        revealRect(cardRect(option.rect, index.row())).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), "Show in Folder", view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
