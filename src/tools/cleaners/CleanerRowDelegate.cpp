// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cleaners/CleanerRowDelegate.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "core/ScanCategory.h"
#include "platform/Symbols.h"
#include "style/Color.h"
#include "style/Typography.h"
#include "toolkit/ToolWidgets.h"

using namespace ToolWidgets;

namespace {

constexpr int cardGap = 4;  // above and below each card: rows stand 8 apart

QFont titleFont(const CleanerRow& row) {
    switch (row.kind) {
    case CleanerRow::Kind::group: return Typography::system(14, QFont::Bold);
    case CleanerRow::Kind::child: return Typography::system(12, QFont::Medium);
    case CleanerRow::Kind::item: break;
    }
    return Typography::system(13, QFont::DemiBold);
}
QFont detailFont(const CleanerRow& row) {
    if (row.detailIsPath) return Typography::monospaced(10);
    return Typography::system(row.kind == CleanerRow::Kind::child ? 10 : 11);
}
QFont capsuleFont() { return Typography::system(10, QFont::DemiBold); }
QFont sizeFont(const CleanerRow& row) {
    return Typography::rounded(row.kind == CleanerRow::Kind::child ? 11 : 13, QFont::Bold);
}
QFont actionFont() { return Typography::system(11, QFont::DemiBold); }
QFont noteFont() { return Typography::system(10.5); }
// An item's note line (why its act keeps it) adds this much to its card.
int itemNoteHeight() { return QFontMetrics(noteFont()).height() + 4; }

// The pixmap is rendered at the device pixel ratio and drawn at its logical size, centred on r and
// shifted one pixel right and down.
void drawSymbol(QPainter* p, const QString& name, const QRect& r, int size, const QColor& color) {
    const QPixmap pixmap = platform::symbolPixmap(name, size, color, p->device()->devicePixelRatioF());
    const QSize logical = pixmap.deviceIndependentSize().toSize();
    p->drawPixmap(QRect(QPoint(r.center().x() - logical.width() / 2 + 1, r.center().y() - logical.height() / 2 + 1),
                        logical),
                  pixmap);
}

// Used both for drawing and for the space paint reserves for a row's mark, so the two agree; the
// 12 adds six pixels on each side of the text.
int capsuleWidth(const QString& text) { return QFontMetrics(capsuleFont()).horizontalAdvance(text) + 12; }

// A filled capsule with its text; returns the width it took.
int drawCapsule(QPainter* p, const QString& text, QPoint topLeft, int lineHeight, const QColor& fill,
                const QColor& color) {
    const QFontMetrics fm(capsuleFont());
    const int w = capsuleWidth(text);
    // The pill is three pixels taller than the text and centred within lineHeight, and its corner
    // radius of half the height rounds both ends fully.
    const int h = fm.height() + 3;
    const QRectF r(topLeft.x(), topLeft.y() + (lineHeight - h) / 2.0, w, h);
    QPainterPath path;
    path.addRoundedRect(r, h / 2.0, h / 2.0);
    p->fillPath(path, fill);
    p->setFont(capsuleFont());
    p->setPen(color);
    p->drawText(r, Qt::AlignCenter, text);
    return w;
}

}  // namespace

// Must match layout: a group is 92 plus the two gaps, 100 in all; a child is 40 with no gap; an
// item is 54 plus the gaps, 62, and grows by one note line when it has a note.
int CleanerRowDelegate::rowHeight(const CleanerRow& row) {
    switch (row.kind) {
    case CleanerRow::Kind::group: return 92 + 2 * cardGap;
    case CleanerRow::Kind::child: return 40;
    case CleanerRow::Kind::item: break;
    }
    // An item's note (why it is kept) is a line of its own inside the card.
    return 54 + (row.note.isEmpty() ? 0 : itemNoteHeight()) + 2 * cardGap;
}

// paint and editorEvent both call this, so hit areas follow what is drawn. Controls are packed
// inward: chevron, checkbox and icon from the left, and reveal, action and size from the right;
// the text column gets what remains, never below zero width.
CleanerRowDelegate::Geometry CleanerRowDelegate::layout(const CleanerRow& row, const QRect& rect) {
    Geometry g;
    const bool child = row.kind == CleanerRow::Kind::child;
    // Only cards lose the gap above and below; a child fills its whole rect.
    g.card = child ? rect : rect.adjusted(0, cardGap, 0, -cardGap);
    const int pad = 14;
    const int mid = row.kind == CleanerRow::Kind::group ? g.card.top() + 28 : g.card.center().y();
    int left = g.card.left() + (child ? 32 : pad);
    int right = g.card.right() - pad;
    if (row.kind == CleanerRow::Kind::group) {
        g.chevron = QRect(left, mid - 8, 16, 16);
        left += 16 + 12;
    }
    if (row.checkable) {
        g.checkBox = QRect(left, mid - 10, 20, 20);
        left += 20 + 12;
    }
    // A row with an icon key shows an image at 32; a symbol tile is 28; a child's symbol is 14.
    const int iconSize = child ? 14 : (row.iconKey.isEmpty() ? 28 : 32);
    if (!row.symbol.isEmpty() || !row.iconKey.isEmpty()) {
        g.icon = QRect(left, mid - iconSize / 2, iconSize, iconSize);
        left += iconSize + (child ? 8 : 12);
    }
    if (row.revealable) {
        g.reveal = QRect(right - 18, mid - 9, 18, 18);
        right -= 18 + 10;
    }
    if (!row.actionTitle.isEmpty()) {
        const int w = QFontMetrics(actionFont()).horizontalAdvance(row.actionTitle) + 24;
        g.action = QRect(right - w, mid - 12, w, 24);
        right -= w + 12;
    }
    // The size column is always reserved, four pixels wide even when the size text is empty.
    const int sizeWidth = QFontMetrics(sizeFont(row)).horizontalAdvance(row.sizeText) + 4;
    g.size = QRect(right - sizeWidth, mid - 12, sizeWidth, 24);
    right -= sizeWidth + 12;
    g.text = QRect(left, g.card.top(), std::max(0, right - left), g.card.height());
    if (!row.note.isEmpty()) {
        // The group note height uses the detail font, while the item note uses itemNoteHeight, the
        // same figure rowHeight adds.
        const int noteHeight = QFontMetrics(detailFont(row)).height() + 4;
        if (row.kind == CleanerRow::Kind::group) {
            // A group's note sits 60 below the card top, across the card's width less 14 on each
            // side, not in the text column.
            g.note = QRect(g.card.left() + 14, g.card.top() + 60, g.card.width() - 28, noteHeight);
        } else {
            // Under the title and detail lines, inside the card and the text column.
            g.note = QRect(g.text.left(), g.card.bottom() - 6 - itemNoteHeight(), g.text.width(), itemNoteHeight());
        }
    }
    return g;
}

QSize CleanerRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const CleanerRow row = index.data(CleanerRowModel::RowRole).value<CleanerRow>();
    return QSize(option.rect.width(), rowHeight(row));
}

void CleanerRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const CleanerRow row = index.data(CleanerRowModel::RowRole).value<CleanerRow>();
    const Geometry g = layout(row, option.rect);
    const bool child = row.kind == CleanerRow::Kind::child;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);

    if (child) {
        // Child rows are a flat band with a half-strength hairline along the bottom, starting at
        // the indent.
        p->fillRect(g.card, pick(black(0.15), white(0.4)));
        QColor line = hairline();
        line.setAlphaF(line.alphaF() / 2);
        p->fillRect(QRect(g.card.left() + 32, g.card.bottom(), g.card.width() - 32, 1), line);
    } else {
        QPainterPath card;
        card.addRoundedRect(QRectF(g.card).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        p->fillPath(card, cardBackground());
        // A ticked or focused card gets a stronger outline than the hairline.
        const bool emphasised = row.checked || (option.state & QStyle::State_HasFocus);
        p->setPen(QPen(emphasised ? pick(white(0.25), black(0.15)) : hairline(), 1));
        p->drawPath(card);
    }

    if (!g.chevron.isEmpty())
        drawSymbol(p, row.expanded ? "chevron.down"_sym : "chevron.right"_sym, g.chevron, 13, secondaryText());
    if (!g.checkBox.isEmpty())
        drawSymbol(p, row.checked ? "checkmark.square.fill"_sym : "square"_sym, g.checkBox, 20,
                   row.checked ? Color::appBlue() : secondaryText());
    if (!g.icon.isEmpty()) {
        if (child) {
            drawSymbol(p, row.symbol, g.icon, 14, secondaryText());
        } else {
            // The tile and what it shows are clipped to the tile's rounded shape.
            QPainterPath tile;
            // The corner radius is 22.5 percent of the tile's size.
            tile.addRoundedRect(QRectF(g.icon), g.icon.width() * 0.225, g.icon.height() * 0.225);
            p->save();
            p->setClipPath(tile);
            // With an icon key the row's own icon fills the tile; otherwise a tinted tile carries
            // the symbol at 16.
            if (!row.iconKey.isEmpty()) {
                row.icon.paint(p, g.icon);
            } else {
                p->fillPath(tile, pick(white(0.1), black(0.06)));
                drawSymbol(p, row.symbol, g.icon, 16, primaryText());
            }
            p->restore();
        }
    }

    // Text column: the title line and the detail line, centred above the note line (an item's
    // reason to be kept, a group's why-safe line) when there is one.
    const QFontMetrics titleMetrics(titleFont(row));
    const QFontMetrics detailMetrics(detailFont(row));
    // The note is not counted here; it has its own rect.
    const int lines = 1 + (row.detail.isEmpty() ? 0 : 1);
    const int blockHeight = titleMetrics.height() + (lines - 1) * (detailMetrics.height() + 2);
    // An item with a note centres its lines in the space above the note; a group's lines start at
    // a fixed 14 below its top instead.
    const int blockBottom = g.note.isEmpty() || row.kind == CleanerRow::Kind::group ? g.card.bottom() : g.note.top();
    // For example, an item row at y 0 has a card from 4 to 57; with a 16-pixel title and a
    // 14-pixel detail, blockHeight is 32 and y is (4 + 57) / 2 - 16 = 14.
    int y = row.kind == CleanerRow::Kind::group ? g.card.top() + 14
                                                 : (g.card.top() + blockBottom) / 2 - blockHeight / 2;
    int x = g.text.left();
    const int textRight = g.text.right();
    p->setFont(titleFont(row));
    p->setPen(primaryText());
    // A kept row's mark is never given up: the title gives way to it.
    const int markWidth = row.mark.isEmpty() ? 0 : capsuleWidth(row.mark) + 6;
    // markWidth is taken out before eliding, so a long title shortens rather than pushing the mark
    // out.
    const QString title = titleMetrics.elidedText(row.title, Qt::ElideRight, std::max(0, g.text.width() - markWidth));
    p->drawText(QRect(x, y, g.text.width(), titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, title);
    // x follows the elided title's real width, so what comes next sits right after the text.
    x += titleMetrics.horizontalAdvance(title) + 6;
    if (!row.mark.isEmpty()) {
        const QColor caution = SafetyLevels::badgeColor(SafetyLevel::caution);
        x += drawCapsule(p, row.mark, QPoint(x, y), titleMetrics.height(), Color::withOpacity(caution, 0.16), caution) + 6;
    }
    // The capsule and tag are drawn only with at least 30 and 20 pixels left before the column's
    // edge; the mark has no such check.
    if (!row.capsule.isEmpty() && x + 30 < textRight)
        x += drawCapsule(p, row.capsule, QPoint(x, y), titleMetrics.height(), pick(white(0.12), black(0.08)),
                         primaryText()) + 6;
    if (!row.tag.isEmpty() && x + 20 < textRight) {
        p->setFont(Typography::system(9, QFont::Medium));
        p->setPen(secondaryText());
        const QFontMetrics tm(p->font());
        p->drawText(QRect(x, y, textRight - x, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    tm.elidedText(row.tag, Qt::ElideRight, textRight - x));
    }
    y += titleMetrics.height() + 2;
    p->setFont(detailFont(row));
    p->setPen(secondaryText());
    if (!row.detail.isEmpty()) {
        p->drawText(QRect(g.text.left(), y, g.text.width(), detailMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    detailMetrics.elidedText(row.detail, Qt::ElideMiddle, g.text.width()));
        y += detailMetrics.height() + 2;
    }
    if (!g.note.isEmpty()) {
        p->setFont(noteFont());
        const QFontMetrics nm(p->font());
        if (row.kind == CleanerRow::Kind::group) {
            drawSymbol(p, "checkmark.shield.fill"_sym, QRect(g.note.left(), g.note.top(), 14, g.note.height()), 12,
                       Color::appGreen());
            p->drawText(g.note.adjusted(20, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                        nm.elidedText(row.note, Qt::ElideMiddle, g.note.width() - 20));
        } else {
            p->setPen(SafetyLevels::badgeColor(SafetyLevel::caution));
            p->drawText(g.note, Qt::AlignLeft | Qt::AlignVCenter, nm.elidedText(row.note, Qt::ElideMiddle, g.note.width()));
        }
    }

    p->setFont(sizeFont(row));
    p->setPen(child ? secondaryText() : primaryText());
    p->drawText(g.size, Qt::AlignRight | Qt::AlignVCenter, row.sizeText);
    if (!g.action.isEmpty()) {
        QPainterPath button;
        button.addRoundedRect(QRectF(g.action), 6, 6);
        // A button with nothing left to do is drawn dimmed, as a disabled control.
        p->fillPath(button, row.actionEnabled ? Color::hex(u"0A84FF") : pick(white(0.08), black(0.06)));
        p->setFont(actionFont());
        p->setPen(row.actionEnabled ? QColor(Qt::white) : secondaryText());
        p->drawText(g.action, Qt::AlignCenter, row.actionTitle);
    }
    if (!g.reveal.isEmpty()) drawSymbol(p, "arrow.up.forward.app"_sym, g.reveal, 14, secondaryText());
    p->restore();
}

// Only a left-button release acts; other event types go to the base delegate and other buttons
// return false. The layout is rebuilt from option.rect, so the hit areas match the paint.
bool CleanerRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const CleanerRow row = index.data(CleanerRowModel::RowRole).value<CleanerRow>();
    const Geometry g = layout(row, option.rect);
    const QPoint at = mouse->position().toPoint();
    // Calls the callback with the row's id when one is set; true either way marks the click as
    // handled.
    auto fire = [&](const std::function<void(const QString&)>& call) {
        if (call) call(row.id);
        return true;
    };
    // Checkbox, chevron and reveal accept clicks up to four pixels outside their drawn squares;
    // the action button only inside.
    if (g.checkBox.adjusted(-4, -4, 4, 4).contains(at)) return fire(onToggle);
    if (g.chevron.adjusted(-4, -4, 4, 4).contains(at)) return fire(onExpand);
    // A disabled action swallows the click without calling onAction.
    if (g.action.contains(at)) return row.actionEnabled ? fire(onAction) : true;
    if (g.reveal.adjusted(-4, -4, 4, 4).contains(at)) return fire(onReveal);
    // Anywhere else the click is not the delegate's, and false leaves it to the view.
    return false;
}
