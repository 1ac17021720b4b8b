// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/vitals/SnapshotCardPainter.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "platform/Symbols.h"
#include "style/Color.h"

namespace snapshot_card {

namespace {

// The outer margin of the card, the gap between the four stacked bands (header, tiles, apps,
// footer) and the diameter of the round header badge, all in points.
constexpr qreal kPadding = 16;
constexpr qreal kRowSpacing = 12;
constexpr qreal kBadgeSize = 28;

// Despite the parameter name, the value sets a pixel size, rounded, with a minimum of 1. For
// example, 8.5 becomes 9 and 7.5 becomes 8.
QFont textFont(qreal points, QFont::Weight weight = QFont::Normal) {
    QFont font = QApplication::font();
    font.setPixelSize(qMax(1, qRound(points)));
    font.setWeight(weight);
    return font;
}

// The family is requested by name, and the Monospace style hint lets font matching fall back to
// some fixed-pitch face.
QFont monoFont(qreal points) {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(qMax(1, qRound(points)));
    return font;
}

qreal lineHeight(const QFont& font) { return QFontMetricsF(font).height(); }

// layout() and paint() each build their own Fonts. They agree only because every member comes from
// these fixed defaults.
struct Fonts {
    QFont title = textFont(13, QFont::ExtraBold);
    QFont subtitle = textFont(8.5, QFont::Medium);
    QFont chip = textFont(9.5, QFont::Bold);
    QFont uptime = textFont(9, QFont::DemiBold);
    QFont tileTitle = textFont(8.5, QFont::Medium);
    QFont tileValue = textFont(14, QFont::Bold);
    QFont tileSub = textFont(7.5);
    QFont heading = textFont(9.5, QFont::Bold);
    QFont appName = textFont(9.5, QFont::Bold);
    QFont appFigures = monoFont(8);
    QFont footer = textFont(8);
    QFont footerDate = monoFont(8);
};

struct Heights {
    qreal header, tiles, apps, appTile, footer;
};

// Each band takes the tallest of its parts. A tile has 8 of padding at each end, a title line of
// at least 8 (the icon's size) and two 3-point gaps. An app tile has 6 of padding and content of
// at least 10 (its icon). The apps band adds the 6 gap and a tile row only when there are apps, so
// with none it is just the heading line.
Heights heights(const Fonts& f, bool hasApps) {
    Heights h{};
    h.header = std::max({kBadgeSize, lineHeight(f.title) + 1 + lineHeight(f.subtitle), lineHeight(f.chip) + 6,
                         lineHeight(f.uptime)});
    h.tiles = 8 + std::max(8.0, lineHeight(f.tileTitle)) + 3 + lineHeight(f.tileValue) + 3 + lineHeight(f.tileSub) + 8;
    h.appTile = 6 + std::max(10.0, lineHeight(f.appName) + 1 + lineHeight(f.appFigures)) + 6;
    h.apps = lineHeight(f.heading) + (hasApps ? 6 + h.appTile : 0);
    h.footer = std::max(lineHeight(f.footer), lineHeight(f.footerDate));
    return h;
}

// Each cell gets an equal share of the width. For example, width 568, four cells and spacing 8
// give (568 − 24) / 4 = 136, with left edges at 16, 160, 304 and 448. A count of zero or less
// gives no cells.
QList<QRectF> shareRow(qreal left, qreal top, qreal width, qreal height, int count, qreal spacing) {
    QList<QRectF> cells;
    if (count <= 0) return cells;
    const qreal cell = (width - spacing * (count - 1)) / count;
    for (int i = 0; i < count; ++i) cells.append(QRectF(left + i * (cell + spacing), top, cell, height));
    return cells;
}

// Black on the light variant and white on the dark one, faded by the given opacity.
QColor primary(bool isDark, qreal opacity = 1.0) {
    return Color::withOpacity(isDark ? QColor(Qt::white) : QColor(Qt::black), opacity);
}

// Text that does not fit is cut at the right with an ellipsis and always stays on one line.
void drawText(QPainter& p, const QRectF& rect, const QFont& font, const QColor& color, const QString& text,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    p.setFont(font);
    p.setPen(color);
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width());
    p.drawText(rect, alignment | Qt::TextSingleLine, shown);
}

}  // namespace

// The inner width is 600 − 2 × 16 = 568. The four bands and their three gaps are summed, and half
// of what remains of the 315 − 32 inner height goes above them. If the content is taller than
// that, the offset is 0 and the column runs past the bottom padding.
SnapshotCardLayout layout(const SnapshotCardContent& content) {
    const Fonts f;
    const Heights h = heights(f, !content.apps.isEmpty());
    SnapshotCardLayout l;
    l.card = QRectF(0, 0, kWidth, kHeight);
    const qreal innerWidth = kWidth - 2 * kPadding;
    const qreal total = h.header + kRowSpacing + h.tiles + kRowSpacing + h.apps + kRowSpacing + h.footer;
    // The column is centred in the card.
    qreal y = kPadding + std::max(0.0, (kHeight - 2 * kPadding - total) / 2);

    // The badge is centred vertically in the header band.
    l.badge = QRectF(kPadding, y + (h.header - kBadgeSize) / 2, kBadgeSize, kBadgeSize);
    const QFontMetricsF chipMetrics(f.chip), uptimeMetrics(f.uptime);
    const qreal uptimeWidth = uptimeMetrics.horizontalAdvance(content.uptime);
    // The 14 added to the text's width matches the 7-point inset paint() uses on each side. The
    // chip is capped at half the inner width, 284, and ends 5 points left of the uptime text.
    const qreal chipWidth = std::min(chipMetrics.horizontalAdvance(content.chip) + 14, innerWidth / 2);
    const qreal chipHeight = chipMetrics.height() + 6;
    // The height of 6 over the text matches paint()'s 3-point inset at top and bottom. The chip is
    // centred vertically in the header.
    l.chip = QRectF(kWidth - kPadding - uptimeWidth - 5 - chipWidth, y + (h.header - chipHeight) / 2, chipWidth, chipHeight);
    y += h.header + kRowSpacing;

    l.statTiles = shareRow(kPadding, y, innerWidth, h.tiles, 4, 8);
    y += h.tiles + kRowSpacing;

    l.appsHeading = QRectF(kPadding, y, innerWidth, lineHeight(f.heading));
    // There is one cell per app, sharing the width, so a single app spans the full 568.
    l.appTiles = shareRow(kPadding, y + lineHeight(f.heading) + 6, innerWidth, h.appTile, int(content.apps.size()), 8);
    y += h.apps + kRowSpacing;

    l.footer = QRectF(kPadding, y, innerWidth, h.footer);
    return l;
}

// The layout is recomputed with the same default fonts. The outer save keeps the caller's render
// hints, pen, brush and font, and the inner save keeps the rounded clip.
void paint(QPainter& p, const SnapshotCardContent& content, bool isDark) {
    const Fonts f;
    const SnapshotCardLayout l = layout(content);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QPainterPath outline;
    outline.addRoundedRect(l.card, 14, 14);
    p.save();
    p.setClipPath(outline);
    // The gradient runs diagonally, from the card's top left to its bottom right.
    QLinearGradient background(l.card.topLeft(), l.card.bottomRight());
    background.setColorAt(0, Color::hex(isDark ? u"0D0E12" : u"F4F5F8"));
    background.setColorAt(1, Color::hex(isDark ? u"181920" : u"FFFFFF"));
    p.fillRect(l.card, background);

    // Header: badge and title on the left, chip and uptime on the right.
    QLinearGradient badge(l.badge.topLeft(), l.badge.bottomRight());
    badge.setColorAt(0, Color::hex(u"007AFF"));
    badge.setColorAt(1, Color::hex(u"5856D6"));
    p.setPen(Qt::NoPen);
    p.setBrush(badge);
    p.drawEllipse(l.badge);
    {
        // A 13-point symbol is centred on the badge.
        QRectF glyph(0, 0, 13, 13);
        glyph.moveCenter(l.badge.center());
        platform::drawSymbol(p, glyph, "gauge.with.dots.needle.bottom.50percent"_sym, Qt::white);
    }
    const qreal titleLeft = l.badge.right() + 8;
    const qreal titleHeight = lineHeight(f.title) + 1 + lineHeight(f.subtitle);
    const qreal titleTop = l.badge.center().y() - titleHeight / 2;
    // The title and subtitle run from the badge to 8 points before the chip and are elided if
    // longer.
    const qreal titleWidth = l.chip.left() - titleLeft - 8;
    drawText(p, QRectF(titleLeft, titleTop, titleWidth, lineHeight(f.title)), f.title, primary(isDark), QStringLiteral("Harborstead"));
    drawText(p, QRectF(titleLeft, titleTop + lineHeight(f.title) + 1, titleWidth, lineHeight(f.subtitle)), f.subtitle,
             primary(isDark, 0.6), QStringLiteral("System Vitals & Performance Snapshot"));

    p.setPen(Qt::NoPen);
    p.setBrush(Color::withOpacity(Color::hex(u"007AFF"), 0.15));
    // A radius of half the height gives the chip capsule fully rounded ends.
    p.drawRoundedRect(l.chip, l.chip.height() / 2, l.chip.height() / 2);
    drawText(p, l.chip.adjusted(7, 3, -7, -3), f.chip, Color::hex(u"007AFF"), content.chip, Qt::AlignCenter);
    // The uptime fills the space from 5 points right of the chip to the right padding. Since
    // layout() placed the chip by the uptime's measured width, the text fits and sits flush right.
    drawText(p, QRectF(l.chip.right() + 5, l.chip.top(), kWidth - kPadding - l.chip.right() - 5, l.chip.height()),
             f.uptime, primary(isDark, 0.7), content.uptime, Qt::AlignRight | Qt::AlignVCenter);

    // Stat tiles.
    for (qsizetype i = 0; i < l.statTiles.size() && i < content.tiles.size(); ++i) {
        // The loop stops at the shorter of the cells and the tiles, so missing content leaves a
        // cell undrawn.
        const QRectF tile = l.statTiles[i];
        const SnapshotStatTile& stat = content.tiles[i];
        p.setPen(Qt::NoPen);
        p.setBrush(isDark ? Color::withOpacity(Qt::white, 0.04) : Color::withOpacity(Qt::black, 0.03));
        p.drawRoundedRect(tile, 8, 8);
        const QRectF inner = tile.adjusted(8, 8, -8, -8);
        // The title line is at least 8 tall so the 8×8 icon fits, with the icon centred in it. The
        // title text starts 12 points in, which is the icon plus a 4-point gap.
        const qreal titleLine = std::max(8.0, lineHeight(f.tileTitle));
        platform::drawSymbol(p, QRectF(inner.left(), inner.top() + (titleLine - 8) / 2, 8, 8), stat.icon, Color::hex(stat.tint));
        drawText(p, QRectF(inner.left() + 12, inner.top(), inner.width() - 12, titleLine), f.tileTitle,
                 primary(isDark, 0.6), stat.title);
        // The value and subtitle stack under the title with 3-point gaps, the same sum heights()
        // uses for the tile band.
        qreal y = inner.top() + titleLine + 3;
        drawText(p, QRectF(inner.left(), y, inner.width(), lineHeight(f.tileValue)), f.tileValue, primary(isDark), stat.value);
        y += lineHeight(f.tileValue) + 3;
        drawText(p, QRectF(inner.left(), y, inner.width(), lineHeight(f.tileSub)), f.tileSub, primary(isDark, 0.5), stat.subtitle);
    }

    // Top applications.
    drawText(p, l.appsHeading, f.heading, primary(isDark, 0.7), QStringLiteral("Top Running Applications"));
    // As with the stat tiles, the loop is bounded by both lists.
    for (qsizetype i = 0; i < l.appTiles.size() && i < content.apps.size(); ++i) {
        const QRectF tile = l.appTiles[i];
        const SnapshotAppTile& app = content.apps[i];
        p.setPen(Qt::NoPen);
        p.setBrush(isDark ? Color::withOpacity(Qt::white, 0.05) : Color::withOpacity(Qt::black, 0.04));
        p.drawRoundedRect(tile, 6, 6);
        const QRectF inner = tile.adjusted(6, 6, -6, -6);
        // The 10×10 icon is centred vertically, and the name and figures start 16 points in, which
        // is the icon plus a 6-point gap.
        platform::drawSymbol(p, QRectF(inner.left(), inner.center().y() - 5, 10, 10), "app.badge.fill"_sym,
                             Color::hex(u"007AFF"));
        const qreal textLeft = inner.left() + 16;
        const qreal textHeight = lineHeight(f.appName) + 1 + lineHeight(f.appFigures);
        const qreal top = inner.center().y() - textHeight / 2;
        drawText(p, QRectF(textLeft, top, inner.right() - textLeft, lineHeight(f.appName)), f.appName, primary(isDark), app.name);
        drawText(p, QRectF(textLeft, top + lineHeight(f.appName) + 1, inner.right() - textLeft, lineHeight(f.appFigures)),
                 f.appFigures, primary(isDark, 0.6), app.figures);
    }

    // Footer.
    const qreal dateWidth = QFontMetricsF(f.footerDate).horizontalAdvance(content.footerDate) + 1;
    // The note gets what is left after the date's measured width (with one point of slack) and an
    // 8-point gap, so the note is elided before the date is.
    drawText(p, QRectF(l.footer.left(), l.footer.top(), l.footer.width() - dateWidth - 8, l.footer.height()), f.footer,
             primary(isDark, 0.4), content.footerNote);
    drawText(p, QRectF(l.footer.right() - dateWidth, l.footer.top(), dateWidth, l.footer.height()), f.footerDate,
             primary(isDark, 0.4), content.footerDate, Qt::AlignRight | Qt::AlignVCenter);
    // Dropping the clip here lets the border stroke below lie on the rounded edge, rather than
    // having its outer half cut off.
    p.restore();

    // The border, over the clipped card.
    QPen border(isDark ? Color::withOpacity(Qt::white, 0.12) : Color::withOpacity(Qt::black, 0.10), 1);
    p.setPen(border);
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    // This returns the painter to the caller's state.
    p.restore();
}

}  // namespace snapshot_card
