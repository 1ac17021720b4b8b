// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/savings/StorageCard.h"

#include <QFontMetricsF>
#include <array>
#include <cstdint>
#include <QLinearGradient>
#include <QPainter>

#include "platform/Symbols.h"
#include "style/Color.h"
#include "style/Formatters.h"
#include "style/Typography.h"
#include "tools/savings/SavingsLook.h"
#include "tools/savings/SavingsRules.h"

namespace {
constexpr double kPadding = 20;
constexpr double kSpacing = 16;
constexpr double kBarHeight = 14;

QFont bigFigureFont() { return Typography::rounded(32, QFont::Black); }
QFont legendFont() { return Typography::system(11, QFont::Medium); }

// Draws a run of texts left to right on one baseline; returns the x after the last.
struct Run {
    QString text;
    QFont font;
    QColor color;
};
// Adds up the runs' advances plus one spacing between each neighbouring pair. For five runs with
// spacing 6 that is the advances plus 24; an empty list gives 0, since the max stops the gap count
// from becoming -1.
double runWidth(const QList<Run>& runs, double spacing) {
    double width = 0;
    for (const Run& run : runs) width += QFontMetricsF(run.font).horizontalAdvance(run.text);
    return width + spacing * std::max<qsizetype>(runs.size() - 1, 0);
}
// x advances by each run's width plus the spacing. All runs share one baseline, so texts in
// different sizes line up on it.
void drawRuns(QPainter& painter, double x, double baseline, const QList<Run>& runs, double spacing) {
    for (const Run& run : runs) {
        painter.setFont(run.font);
        painter.setPen(run.color);
        painter.drawText(QPointF(x, baseline), run.text);
        x += QFontMetricsF(run.font).horizontalAdvance(run.text) + spacing;
    }
}
}  // namespace

StorageCard::StorageCard(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The height depends only on the fonts and constants, so it is fixed once; the width follows
    // the layout.
    setFixedHeight(sizeHint().height());
}

void StorageCard::setFigures(const StorageCardFigures& figures) {
    m_figures = figures;
    update();
}

QSize StorageCard::sizeHint() const {
    // The figures block is the big figure line, a 2 gap and the 11-point second line. Below it
    // come spacing, the 14 bar, spacing and the legend line, with 20 of padding at top and bottom.
    const double figuresHeight = QFontMetricsF(bigFigureFont()).height() + 2 +
                                 QFontMetricsF(Typography::system(11, QFont::Medium)).height();
    const double legendHeight = QFontMetricsF(legendFont()).height();
    return QSize(600, int(kPadding * 2 + figuresHeight + kSpacing + kBarHeight + kSpacing + legendHeight + 0.5));
}

void StorageCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    SavingsLook::paintPanelSurface(painter, QRectF(rect()));
    const QRectF content = QRectF(rect()).adjusted(kPadding, kPadding, -kPadding, -kPadding);
    // The same figures height as in sizeHint, so the bar and legend land inside the room sizeHint
    // reserved.
    const double figuresHeight = QFontMetricsF(bigFigureFont()).height() + 2 +
                                 QFontMetricsF(Typography::system(11, QFont::Medium)).height();
    paintFigures(painter, QRectF(content.left(), content.top(), content.width(), figuresHeight));
    const double barTop = content.top() + figuresHeight + kSpacing;
    paintBar(painter, QRectF(content.left(), barTop, content.width(), kBarHeight));
    paintLegend(painter, QRectF(content.left(), barTop + kBarHeight + kSpacing, content.width(),
                                QFontMetricsF(legendFont()).height()));
}

void StorageCard::paintFigures(QPainter& painter, const QRectF& area) {
    using namespace SavingsLook;
    const DiskSpace& disk = m_figures.disk;
    const QFontMetricsF big(bigFigureFont());
    // The left free-space run and the right-aligned used and total run both use this baseline, so
    // the top line reads as one row.
    const double baseline = area.top() + big.ascent();
    drawRuns(painter, area.left(), baseline,
             {{Formatters::formatBytes(disk.freeBytes), bigFigureFont(), pick(Qt::white, Color::hex(u"111827"))},
              {"available", Typography::system(14, QFont::DemiBold), Color::hex(u"34C759")}},
             6);
    const QFont small = Typography::system(11, QFont::Medium);
    // The second line's baseline sits under the full big-font line plus 2, at the small font's
    // ascent.
    const double secondLine = area.top() + big.height() + 2 + QFontMetricsF(small).ascent();
    drawRuns(painter, area.left(), secondLine,
             {{SavingsRules::storageLine(m_figures.diskName, m_figures.fileVaultStatus), small, secondaryText()}}, 0);

    // Trailing column: the used and total figures, then the share of capacity in use.
    const QList<Run> figures = {
        {Formatters::formatBytes(disk.usedBytes), Typography::rounded(14, QFont::Bold),
         SavingsRules::usedFigureColor(disk)},
        {"used", Typography::system(12, QFont::Medium), secondaryText()},
        {"•", Typography::system(13), secondaryText()},
        {Formatters::formatBytes(disk.totalBytes), Typography::rounded(14, QFont::Bold), headerTitle()},
        {"total", Typography::system(12, QFont::Medium), secondaryText()},
    };
    // Right-aligned by starting at the right edge minus the run's total width, spacing included.
    drawRuns(painter, area.right() - runWidth(figures, 6), baseline, figures, 6);
    const QFont note = Typography::system(11);
    const QString percent = QString::number(SavingsRules::capacityPercentage(disk)) + "% disk capacity in use";
    // The note's baseline is 3 plus one note-line height below the top baseline, which puts it
    // under the used and total figures.
    const double noteBaseline = baseline + 3 + QFontMetricsF(note).height();
    drawRuns(painter, area.right() - QFontMetricsF(note).horizontalAdvance(percent), noteBaseline,
             {{percent, note, secondaryText()}}, 0);
}

// The bar and the legend both take their parts from here, so segments and legend dots agree in
// order and colour.
QList<SavingsRules::UsedPart> StorageCard::usedParts() const {
    return SavingsRules::usedParts(m_figures.disk, m_figures.applicationsBytes, m_figures.cachesBytes);
}

void StorageCard::paintBar(QPainter& painter, const QRectF& area) {
    const QList<SavingsRules::UsedPart> parts = usedParts();
    // Widths past the parts are drawn as a neutral track by the else branch below.
    const QList<double> widths = SavingsRules::segmentWidths(m_figures.disk, parts, area.width());
    painter.save();
    painter.setClipRect(area);  // the gaps would push the row past the card's edge
    painter.setPen(Qt::NoPen);
    double x = area.left();
    for (qsizetype i = 0; i < widths.size(); ++i) {
        // A zero or negative width is skipped without moving x, so it leaves no 3-point gap
        // behind.
        if (widths[i] <= 0) continue;
        const QRectF segment(x, area.top(), widths[i], area.height());
        if (i < parts.size()) {
            // Each part is filled with a left-to-right gradient from its from colour to its to
            // colour, spanning its own segment.
            QLinearGradient fill(segment.topLeft(), segment.topRight());
            fill.setColorAt(0, parts[i].from);
            fill.setColorAt(1, parts[i].to);
            painter.setBrush(fill);
        } else {
            painter.setBrush(SavingsLook::pick(SavingsLook::white(0.10), SavingsLook::black(0.08)));
        }
        painter.drawRoundedRect(segment, 4, 4);
        // Each drawn segment is followed by a 3-point gap; the clip cuts off whatever those gaps
        // push past the right end.
        x += widths[i] + 3;
    }
    painter.restore();
}

void StorageCard::paintLegend(QPainter& painter, const QRectF& area) {
    using namespace SavingsLook;
    const QFont font = legendFont();
    const QFontMetricsF metrics(font);
    QList<std::pair<QString, QColor>> entries;
    // A legend dot uses its part's from colour, which matches the left end of that part's bar
    // segment.
    for (const SavingsRules::UsedPart& part : usedParts()) entries.append({part.label, part.from});
    // Free Space is always the last legend entry, after every used part.
    entries.append({QStringLiteral("Free Space"), pick(white(0.25), black(0.20))});
    double x = area.left();
    const double centreY = area.center().y();
    const double baseline = area.top() + metrics.ascent();
    painter.save();
    for (const auto& [label, colour] : entries) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        // An 8-point dot centred on the area's middle, then 5 of gap, the label and 16 before the
        // next entry. Entries do not wrap; any that reach past the right edge are drawn beyond the
        // area.
        painter.drawEllipse(QRectF(x, centreY - 4, 8, 8));
        x += 8 + 5;
        painter.setFont(font);
        painter.setPen(secondaryText());
        painter.drawText(QPointF(x, baseline), label);
        x += metrics.horizontalAdvance(label) + 16;
    }
    painter.restore();
}
