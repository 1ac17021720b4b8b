#include "tools/vitals/VitalsCards.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "style/Typography.h"
#include "tools/vitals/ChartGeometry.h"
#include "tools/vitals/VitalsCharts.h"
#include "tools/vitals/VitalsWidgets.h"

using namespace vitals_ui;

namespace vitals_cards {

namespace {

QLabel* clipped(QLabel* label) {
    label->setMinimumWidth(0);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

QWidget* subFigure(const QString& caption, const QString& value) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(text(caption, Typography::system(10.5), softText()));
    layout->addStretch(1);
    layout->addWidget(text(value, Typography::rounded(10.5, QFont::Bold), primaryText()));
    return row;
}

}  // namespace

QWidget* heroChartCard(const HeroCardContent& c) {
    RoundedBox* box = card(QBoxLayout::LeftToRight, 18, 24);
    QBoxLayout* layout = boxLayout(box);

    auto* column = new QWidget;
    column->setMinimumWidth(170);
    column->setMaximumWidth(200);
    auto* col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    col->addWidget(clipped(text(c.label, Typography::system(11, QFont::Medium), softText())));
    auto* figureRow = new QHBoxLayout;
    figureRow->setSpacing(4);
    figureRow->addWidget(text(c.largeValue, Typography::rounded(34, QFont::ExtraBold),
                              isDark() ? QColor(Qt::white) : hex("1A1A1A")),
                         0, Qt::AlignBaseline);
    figureRow->addWidget(text(c.unit, Typography::system(16, QFont::Bold), softText()), 0, Qt::AlignBaseline);
    figureRow->addStretch(1);
    col->addLayout(figureRow);
    if (c.badge)
        col->addWidget(capsule(*c.badge, Typography::system(10, QFont::Bold), hex("34C759"), hex("34C759", 0.18), 7, 2.5),
                       0, Qt::AlignLeft);
    col->addStretch(1);
    col->addSpacing(4);
    col->addWidget(subFigure(c.sub1Label, c.sub1Val));
    col->addWidget(subFigure(c.sub2Label, c.sub2Val));
    layout->addWidget(column);

    auto* chart = new SmoothAreaChart(c.history, hex(c.tint), c.maxVal, isDark());
    chart->setFixedHeight(120);
    chart->setMinimumWidth(120);
    if (c.showsNotice) {
        auto* over = new QGridLayout(chart);
        over->setContentsMargins(0, 0, 0, 0);
        over->addWidget(capsule(QStringLiteral("No stored samples yet"), Typography::system(10, QFont::Medium), softText(),
                                whiteOrBlack(0.08, 0.06), 10, 6),
                        0, 0, Qt::AlignCenter);
    }
    layout->addWidget(chart, 1);
    return box;
}

QWidget* statCard(const StatCardContent& c) {
    RoundedBox* box = card(QBoxLayout::TopToBottom, 12, 6);
    QBoxLayout* layout = boxLayout(box);
    const QColor tint = hex(c.tint);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(5);
    titleRow->addWidget(symbol(c.icon, 10, tint));
    titleRow->addWidget(clipped(text(c.title, Typography::system(11, QFont::Medium), softText())), 1);
    layout->addLayout(titleRow);
    layout->addWidget(clipped(text(c.mainVal, Typography::rounded(19, QFont::Bold), primaryText())));
    if (c.progress) {
        layout->addSpacing(2);
        const double progress = *c.progress;
        auto* bar = new ProportionBar([progress](double w) { return chart_geometry::progressFillWidth(progress, w); },
                                      tint, whiteOrBlack(0.08, 0.06));
        bar->setFixedHeight(4);
        layout->addWidget(bar);
    } else if (!c.tags.isEmpty()) {
        auto* chips = new QHBoxLayout;
        chips->setSpacing(4);
        for (const QString& tag : c.tags.mid(0, 2))
            chips->addWidget(capsule(tag, Typography::system(9.5, QFont::Black), tint, hex(c.tint, 0.18), 5, 1.5));
        chips->addStretch(1);
        layout->addLayout(chips);
    } else if (c.subText) {
        layout->addWidget(clipped(text(*c.subText, Typography::system(10), softText())));
    }
    layout->addStretch(1);
    return box;
}

QWidget* cardRow(const QList<QWidget*>& cards, int spacing) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* card : cards) layout->addWidget(card, 1);
    return row;
}

QWidget* statRow(const QList<StatCardContent>& stats, QWidget* trailing) {
    QList<QWidget*> cards;
    for (const StatCardContent& s : stats) cards.append(statCard(s));
    if (trailing) cards.append(trailing);
    return cardRow(cards);
}

QWidget* overviewCard(const OverviewCardContent& c, std::function<void()> onTap) {
    auto* tap = new TapArea(std::move(onTap));
    tap->setAccessibleName(c.title);
    auto* outer = new QVBoxLayout(tap);
    outer->setContentsMargins(0, 0, 0, 0);
    RoundedBox* box = card(QBoxLayout::TopToBottom, 14, 8);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    outer->addWidget(box);
    QBoxLayout* layout = boxLayout(box);
    const QColor tint = hex(c.tint);
    auto* header = new QHBoxLayout;
    header->setSpacing(5);
    header->addWidget(symbol(c.symbol, 11, tint));
    header->addWidget(text(c.title, Typography::system(12, QFont::Bold), tint));
    header->addStretch(1);
    header->addWidget(symbol(QStringLiteral("chevron.right"), 10, whiteOrBlack(0.325, 0.275)));
    layout->addLayout(header);
    auto* figure = new QHBoxLayout;
    figure->setSpacing(3);
    figure->addWidget(text(c.figure, Typography::rounded(28, QFont::ExtraBold), primaryText()), 0, Qt::AlignBaseline);
    figure->addWidget(text(c.unit, Typography::system(11, QFont::Medium), softText()), 0, Qt::AlignBaseline);
    figure->addStretch(1);
    layout->addLayout(figure);
    auto* strip = new SparklineBarStrip(c.history, tint);
    strip->setFixedHeight(22);
    layout->addWidget(strip);
    return tap;
}

QWidget* donutCard(const QString& title, const QString& icon, const QString& tintHex, const QString& centerMain,
                   const QString& centerSub, const QList<DonutSliceItem>& slices) {
    RoundedBox* box = card(QBoxLayout::TopToBottom, 14, 12);
    QBoxLayout* layout = boxLayout(box);
    const QColor tint = hex(tintHex);
    auto* header = new QHBoxLayout;
    header->setSpacing(5);
    header->addWidget(symbol(icon, 11, tint));
    header->addWidget(text(title, Typography::system(12, QFont::Bold), tint));
    header->addStretch(1);
    layout->addLayout(header);

    auto* row = new QHBoxLayout;
    row->setSpacing(slices.isEmpty() ? 12 : 16);
    if (slices.isEmpty()) {
        auto* ring = new DonutRing({}, hex(tintHex, 0.18));
        ring->setFixedSize(68, 68);
        auto* over = new QGridLayout(ring);
        over->addWidget(symbol(QStringLiteral("bolt.slash"), 18, hex(tintHex, 0.8)), 0, 0, Qt::AlignCenter);
        row->addWidget(ring);
        auto* words = new QVBoxLayout;
        words->setSpacing(4);
        words->addWidget(text(QStringLiteral("No app-level data yet"), Typography::system(11, QFont::DemiBold), primaryText()));
        QLabel* wait = text(QStringLiteral("Waiting for the first live sample."), Typography::system(9.5), softText());
        wait->setWordWrap(true);
        words->addWidget(wait);
        row->addLayout(words, 1);
        box->setMinimumHeight(88 + 14 * 2 + 30);
    } else {
        auto* ring = new DonutRing(slices, whiteOrBlack(0.06, 0.05));
        ring->setFixedSize(88, 88);
        auto* centre = new QVBoxLayout(ring);
        centre->setSpacing(1);
        centre->setAlignment(Qt::AlignCenter);
        QLabel* main = text(centerMain, Typography::rounded(12, QFont::Black), primaryText());
        main->setAlignment(Qt::AlignCenter);
        main->setMaximumWidth(58);
        centre->addWidget(main, 0, Qt::AlignCenter);
        centre->addWidget(text(centerSub, Typography::system(8, QFont::Medium), softText()), 0, Qt::AlignCenter);
        row->addWidget(ring);
        auto* legend = new QVBoxLayout;
        legend->setSpacing(4);
        for (const DonutSliceItem& slice : slices) {
            auto* line = new QHBoxLayout;
            line->setSpacing(5);
            auto* dot = new RoundedBox(hex(slice.colorHex), Qt::transparent, 3);
            dot->setFixedSize(6, 6);
            line->addWidget(dot);
            line->addWidget(clipped(text(slice.label, Typography::system(10), whiteOrBlack(0.9, 0.85))), 1);
            line->addWidget(text(slice.valueFormatted, Typography::monospaced(9.5, QFont::Bold), softText()));
            legend->addLayout(line);
        }
        row->addLayout(legend, 1);
    }
    layout->addLayout(row);
    return box;
}

}  // namespace vitals_cards
