// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/disklens/FolderCardDelegate.h"

#include <QPainter>
#include <algorithm>

#include "platform/Symbols.h"
#include "style/Color.h"
#include "style/Theme.h"
#include "style/Typography.h"
#include "style/TextFitting.h"
#include "tools/disklens/DiskLensScreenRules.h"
#include "tools/disklens/DiskNodeListModel.h"
#include "tools/disklens/ItemVisualTheme.h"

namespace R = DiskLensScreenRules;

// An 18 by 18 square whose right edge sits 12 pixels in from the card's right edge and whose top
// is 9 below the card's top. QRect::right() is left + width - 1, hence the +1: for a card at x 0
// and 195 wide, right() is 194, so the square starts at 165, ends at 182, and leaves 183 to 194
// (12 pixels) clear. Painting, the click test and the tooltip all use it, so the ring drawn and
// the spot that reacts coincide.
QRect FolderCardDelegate::stageToggleRect(const QRect& card) {
    return QRect(card.right() - 12 - 18 + 1, card.top() + 9, 18, 18);
}

// Every card has the same size: the width the grid last set in cardWidth, and the fixed height.
// The grid's uniform item sizes rely on this.
QSize FolderCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return QSize(cardWidth, kCardHeight);
}

void FolderCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const DiskNodeListModel*>(index.model());
    const auto node = model ? model->nodeAt(index) : nullptr;
    // A cell draws nothing unless its model is a DiskNodeListModel and holds a node at the index.
    if (!node) return;
    const bool hovered = option.state & QStyle::State_MouseOver;
    // The half-pixel inset puts strokes along the edge on pixel centres, so they do not blur
    // across two pixels.
    const QRectF rect = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    // Either mark function may be unset; an empty std::function counts as not selected or not
    // staged.
    paintCard(*painter, rect, *node, model->seenAt(index), isSelected && isSelected(node->id),
              isStaged && isStaged(node->id), hovered, Theme::isDarkAppearance());
}

void FolderCardDelegate::paintCard(QPainter& p, const QRectF& rect, const DiskNode& node,
                                   const InspectorRules::Seen& seen, bool selected, bool staged, bool hovered, bool dark) {
    const R::CardFace face = R::cardFace(node, seen);
    const ItemVisualTheme theme = ItemVisualTheme::theme(face.kind, node.isDirectory);
    const QColor accent = theme.accentColor;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // On hover the card grows by 1.5% about its own centre: moving to the centre, scaling and
    // moving back keeps that centre fixed. The save/restore pair around the painting undoes it.
    if (hovered) {
        p.translate(rect.center());
        p.scale(1.015, 1.015);
        p.translate(-rect.center());
    }

    const FolderTabShape folderShape{0.5, 14, 10, 0};
    // Directories get the tabbed folder outline and other items a rounded rectangle. The corner
    // radius shrinks by the inset so an inner stroke follows the outer curve.
    auto outline = [&](double inset) {
        if (node.isDirectory) return folderShape.inset(inset).path(rect);
        QPainterPath path;
        path.addRoundedRect(rect.adjusted(inset, inset, -inset, -inset), 11 - inset, 11 - inset);
        return path;
    };

    // Surface: a soft shadow, the fill, and the border inside the outline.
    p.setPen(Qt::NoPen);
    p.setBrush(Color::withOpacity(Qt::black, dark ? 0.35 : 0.05));
    // The shadow is the same outline moved 1.5 down and drawn before the fill, so only its lower
    // rim shows.
    p.drawPath(outline(0).translated(0, 1.5));
    p.setBrush(dark ? theme.fillDark : theme.fillLight);
    p.drawPath(outline(0));
    QColor border = dark ? theme.borderDark : theme.borderLight;
    double width = 1;
    // Staged or selected outranks hover: a 2-wide accent border, then 1.5 wide at 80% on hover,
    // else the theme's border 1 wide.
    if (staged || selected) {
        border = accent;
        width = 2;
    } else if (hovered) {
        border = Color::withOpacity(accent, 0.8);
        width = 1.5;
    }
    QPen pen(border, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Insetting by half the pen width keeps the whole stroke inside the outline. A width of 2
    // insets by 1, so the stroke covers the outer 2 pixels.
    p.drawPath(outline(width / 2));

    const QRectF inner = rect.adjusted(12, 10, -12, -10);
    // Kind chip.
    const QFont chipFont = Typography::rounded(8, QFont::Black);
    const QFontMetricsF chipMetrics(chipFont);
    // On one line before the stage toggle, whatever the extension holds.
    const qreal chipRoom = stageToggleRect(rect.toRect()).left() - 6 - inner.left() - 14;
    const QString chip = TextFitting::elidedLine(face.chip, chipFont, std::max<qreal>(chipRoom, 0));
    const QRectF chipRect(inner.left(), inner.top(), chipMetrics.horizontalAdvance(chip) + 14, chipMetrics.height() + 5);
    p.setPen(Qt::NoPen);
    p.setBrush(Color::withOpacity(accent, dark ? 0.28 : 0.16));
    // A corner radius of half the height gives the pill round ends.
    p.drawRoundedRect(chipRect, chipRect.height() / 2, chipRect.height() / 2);
    p.setFont(chipFont);
    p.setPen(accent);
    p.drawText(chipRect, Qt::AlignCenter, chip);

    // Stage toggle.
    const QRectF toggle = stageToggleRect(rect.toRect());
    // A staged card shows a filled accent disc with a white check. Otherwise an empty ring is
    // drawn, tinted and accent-coloured on hover.
    if (staged) {
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawEllipse(toggle);
        platform::drawSymbol(p, toggle.adjusted(4, 4, -4, -4), "checkmark"_sym, Qt::white);
    } else {
        p.setBrush(hovered ? Color::withOpacity(accent, 0.12) : QColor(Qt::transparent));
        const QColor ring = hovered ? Color::withOpacity(accent, 0.7)
                                    : (dark ? Color::withOpacity(Qt::white, 0.25) : Color::withOpacity(Qt::black, 0.18));
        p.setPen(QPen(ring, 1.2));
        p.drawEllipse(toggle.adjusted(0.6, 0.6, -0.6, -0.6));
    }

    // Icon tile and name.
    const QRectF tile(inner.left(), rect.center().y() - 17 + 2, 34, 34);
    p.setPen(Qt::NoPen);
    p.setBrush(theme.iconBg);
    p.drawRoundedRect(tile, 8, 8);
    platform::drawSymbol(p, tile.adjusted(8, 8, -8, -8), face.icon, theme.iconFg);
    const QColor primary = dark ? QColor(Qt::white) : Color::hex(u"1F2421");
    p.setFont(Typography::rounded(13, QFont::Bold));
    p.setPen(primary);
    // The name box reaches 6 above and below the tile, so two lines fit beside it.
    const QRectF nameRect(tile.right() + 10, tile.top() - 6, inner.right() - tile.right() - 10, tile.height() + 12);
    // Two lines at most, broken between words ("Quarterly reports / archive 2019"), the second
    // elided when the name is longer still.
    const QString name = TextFitting::wrappedLines(node.displayName(), p.font(), nameRect.width(), 2).join(u'\n');
    p.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, name);

    // Meta line and size.
    const QFont metaFont = Typography::system(10, QFont::Medium);
    const QFont sizeFont = Typography::rounded(13, QFont::Black);
    const double baseline = inner.bottom();
    double x = inner.left();
    // Folders get a 5-pixel accent dot, centred near the meta text's mid-height, and the meta text
    // starts 9 further right.
    if (node.isDirectory) {
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawEllipse(QRectF(x, baseline - QFontMetricsF(metaFont).ascent() / 2 - 3.5, 5, 5));
        x += 9;
    }
    p.setFont(metaFont);
    p.setPen(dark ? Color::withOpacity(Qt::white, 0.65) : Color::hex(u"6A7282"));
    const QString& size = face.size;
    // The meta text is elided to the room left after the size text and an 8-pixel gap. When the
    // size text is empty, the meta text may run to the inner right edge.
    const qreal metaRoom = inner.right() - (size.isEmpty() ? 0 : QFontMetricsF(sizeFont).horizontalAdvance(size) + 8) - x;
    p.drawText(QPointF(x, baseline - 1), TextFitting::elidedLine(face.meta, metaFont, std::max<qreal>(metaRoom, 0)));
    p.setFont(sizeFont);
    p.setPen(primary);
    // The size is right-aligned by starting it its own advance before the inner right edge.
    p.drawText(QPointF(inner.right() - QFontMetricsF(sizeFont).horizontalAdvance(size), baseline - 1), size);
    p.restore();
}
