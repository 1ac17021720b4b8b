// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/files/DuplicateRowDelegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>
#include <QMouseEvent>
#include <QPainter>

#include "platform/Symbols.h"
#include "style/Typography.h"
#include "toolkit/SelectableList.h"
#include "toolkit/ToolWidgets.h"
#include "tools/files/DuplicateListModel.h"
#include "tools/files/FilesPainting.h"
#include "tools/files/FilesScreenRules.h"

using namespace ToolWidgets;
namespace R = FilesScreenRules;
using FilesPainting::Corners;

namespace {
// Layout in pixels: the list inset and the gap between cards are added to the height of a group's
// head row and of the list's last row, and cardRect takes the same amounts off again, so the card
// leaves that spacing empty.
constexpr int kInset = 24;       // around the list
constexpr int kGroupGap = 16;    // between cards
constexpr int kHeadHeight = 38;
// A file row gets room for a second line when it has a modification date.
constexpr int kFileHeight = 48;  // with a date line
constexpr int kFileHeightUndated = 33;
constexpr double kRadius = 10;

QColor panelFill() { return pick(QColor::fromRgbF(0.12, 0.12, 0.12), Qt::white); }
QColor headFill() { return pick(QColor::fromRgbF(0.16, 0.16, 0.16), QColor::fromRgbF(0.96, 0.96, 0.96)); }
// Alpha from 0 to 1 is scaled to 0 to 255 and truncated, so 0.18 gives 45.
QColor green(double a) { return QColor(52, 199, 89, int(a * 255)); }
QColor orange(double a) { return QColor(255, 149, 0, int(a * 255)); }
}  // namespace

DuplicateRowDelegate::DuplicateRowDelegate(DuplicateListModel* model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model) {}

// The card is the row minus 24 on each side; a head row also loses the space above it (24 for the
// first group, 16 otherwise) and the list's last row loses 24 at the bottom, matching sizeHint, so
// a later group's 54-high head row leaves a 38-high card.
QRectF DuplicateRowDelegate::cardRect(const QRect& row, int index) const {
    QRectF card = QRectF(row).adjusted(kInset, 0, -kInset, 0);
    if (m_model->rowAt(index).file < 0) card.setTop(card.top() + (m_model->isFirstGroup(index) ? kInset : kGroupGap));
    const bool lastRow = index == m_model->rowCount() - 1;
    if (lastRow) card.setBottom(card.bottom() - kInset);
    return card;
}

// An 18 by 18 box, 14 in from the card's left edge and centred vertically; editorEvent widens it
// by 4 on each side for clicks.
QRectF DuplicateRowDelegate::tickRect(const QRectF& card) {
    return QRectF(card.left() + 14, card.center().y() - 9, 18, 18);
}

// The same 18 by 18 box placed 14 in from the card's right edge.
QRectF DuplicateRowDelegate::revealRect(const QRectF& card) {
    return QRectF(card.right() - 14 - 18, card.center().y() - 9, 18, 18);
}

// Heights mirror cardRect: a dated file row is 48, an undated one 33, and a head row 38 plus 24 or
// 16 above it, so the first group's head row is 62; the list's last row adds 24 more.
QSize DuplicateRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    const int row = index.row();
    int height = 0;
    if (const ScannedItem* file = m_model->fileAt(row)) height = file->dateModified ? kFileHeight : kFileHeightUndated;
    else height = kHeadHeight + (m_model->isFirstGroup(row) ? kInset : kGroupGap);
    if (row == m_model->rowCount() - 1) height += kInset;
    return ToolWidgets::listRowSize(height);
}

void DuplicateRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int row = index.row();
    const QRectF card = cardRect(option.rect, row);
    const DuplicateGroup& group = m_model->groupAt(row);
    const ScannedItem* file = m_model->fileAt(row);
    p->save();
    // Head row: rounded only at the top, unless the group has no copies, when it is a whole card
    // on its own.
    if (!file) {
        FilesPainting::cardPart(*p, card, group.files.isEmpty() ? Corners::all : Corners::top, kRadius, headFill(),
                                hairline());
        platform::drawSymbol(*p, QRectF(card.left() + 14, card.center().y() - 8, 16, 16), "doc.fill"_sym,
                             option.palette.color(QPalette::WindowText));
        const QString summary = R::duplicateGroupSummary(group);
        const QFont summaryFont = Typography::monospaced(11, QFont::Medium);
        // The summary is measured first so the title gets exactly the width to its left and elides
        // instead of overlapping it.
        const double summaryWidth = QFontMetricsF(summaryFont).horizontalAdvance(summary) + 2;
        const QRectF summaryRect(card.right() - 14 - summaryWidth, card.top(), summaryWidth, card.height());
        FilesPainting::line(*p, summaryRect, summary, summaryFont, secondaryText());
        // The title starts 38 in, past the 16-wide symbol at 14, and its width stops 12 short of
        // the summary.
        const QRectF nameRect(card.left() + 38, card.top(), summaryRect.left() - card.left() - 50, card.height());
        FilesPainting::line(*p, nameRect,
                            R::duplicateGroupTitle(group.files.isEmpty() ? QString() : R::shownName(group.files.first()),
                                                   !group.files.isEmpty()),
                            Typography::system(13, QFont::Bold), primaryText(), Qt::AlignLeft | Qt::AlignVCenter,
                            Qt::ElideRight);
        FilesPainting::bottomLine(*p, card.adjusted(1, 0, -1, 0), hairline());
        p->restore();
        return;
    }

    // The group's last copy closes the card with rounded bottom corners and draws no divider below
    // itself.
    const bool last = m_model->isLastFileOfGroup(row);
    FilesPainting::cardPart(*p, card, last ? Corners::bottom : Corners::none, kRadius, panelFill(), hairline());
    if (!last) FilesPainting::bottomLine(*p, card.adjusted(1, 0, -1, 0), hairline());

    // A copy its clean keeps has no box: one drawn would look live and do nothing.
    if (selection::tickable(*file))
        platform::drawSymbol(*p, tickRect(card), file->isSelected ? "checkmark.square.fill"_sym : "square"_sym,
                             file->isSelected ? option.palette.color(QPalette::WindowText) : secondaryText());
    const QRectF reveal = revealRect(card);
    platform::drawSymbol(*p, reveal.adjusted(2, 2, -2, -2), "arrow.up.forward.app"_sym, secondaryText());

    // Text starts after the 14 inset, the 16-wide tick column and a 12 gap even when no box is
    // drawn, so the paths of all rows line up.
    const double left = card.left() + 14 + 16 + 12;
    const double right = reveal.left() - 12;
    const QString detail = R::duplicateDetailLine(*file);
    const bool dated = !detail.isEmpty();
    const QRectF pathLine(left, dated ? card.top() + 8 : card.top(), right - left, dated ? 16 : card.height());
    const QFont pathFont = Typography::monospaced(11);
    const QFont badgeFont = Typography::system(9, QFont::Bold);
    const QString note = file->detailNote.value_or(QString());
    // The badge reserves its text width plus 12 of padding and the 6 gap before it, and the path
    // is clipped to what remains, so the badge stays visible next to a long path.
    const double badgeWidth = note.isEmpty() ? 0 : QFontMetricsF(badgeFont).horizontalAdvance(note) + 12 + 6;
    const QString shownPath = R::shownPath(*file);
    const double pathWidth =
        std::min(QFontMetricsF(pathFont).horizontalAdvance(shownPath) + 2, pathLine.width() - badgeWidth);
    FilesPainting::line(*p, QRectF(pathLine.left(), pathLine.top(), pathWidth, pathLine.height()), shownPath,
                        pathFont, primaryText());
    if (!note.isEmpty()) {
        // Notes the rules take for the original are drawn green, any other note orange.
        const bool original = R::isOriginalNote(note);
        FilesPainting::badge(*p, pathLine.left() + pathWidth + 6, pathLine.center().y(), note, badgeFont,
                             original ? green(1) : orange(1), original ? green(0.18) : orange(0.18));
    }
    if (dated)
        FilesPainting::line(*p, QRectF(left, pathLine.bottom() + 2, right - left, 14), detail, Typography::system(10),
                            secondaryText(), Qt::AlignLeft | Qt::AlignVCenter, Qt::ElideRight);
    p->restore();
}

bool DuplicateRowDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) {
    // Only left-button releases are handled; returning false leaves every other event to the view.
    if (event->type() != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const ScannedItem* file = m_model->fileAt(index.row());
    // Head rows have no controls to hit.
    if (!file) return false;
    const QRectF card = cardRect(option.rect, index.row());
    const QPointF at = mouse->position();
    // A copy drawn without a box must not take clicks on that spot either; the clickable area is 4
    // larger on each side than the drawn box.
    if (selection::tickable(*file) && tickRect(card).adjusted(-4, -4, 4, 4).contains(at)) {
        emit tickClicked(m_model->groupAt(index.row()).id, file->id);
        return true;
    }
    // The reveal symbol is hit-tested with the same widened area; a click anywhere else in the row
    // is not consumed.
    if (revealRect(card).adjusted(-4, -4, 4, 4).contains(at)) {
        emit revealClicked(file->path);
        return true;
    }
    return false;
}

bool DuplicateRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) {
    // Only a file row's reveal symbol gets this tooltip, tested against the drawn box without
    // widening; every other help event goes to the base delegate.
    if (event->type() == QEvent::ToolTip && index.isValid() && m_model->fileAt(index.row()) &&
        revealRect(cardRect(option.rect, index.row())).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), "Show in Folder", view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
