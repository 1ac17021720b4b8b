// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/vitals/VitalsCards.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "style/Typography.h"
#include "tools/vitals/ChartGeometry.h"
#include "tools/vitals/VitalsCharts.h"

using namespace ToolWidgets;

namespace vitals_cards {

namespace {

// A caption and a value on one line; returns the line, sets the two labels.
QWidget* subFigure(QLabel*& caption, QLabel*& value) {
    // The caption gets no stretch and the value gets stretch 1, so extra width goes to the
    // right-aligned value.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // The caption keeps its words; the value gives way (elided, whole in its tooltip).
    caption = paletteText(QString(), Typography::system(10.5), secondaryText());
    layout->addWidget(caption);
    value = fitted(QString(), Typography::rounded(10.5, QFont::Bold), contrastText());
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(value, 1);
    return row;
}

}  // namespace

// --- Hero chart card --------------------------------------------------------------------------

HeroChartCard::HeroChartCard(const HeroCardContent& c, QWidget* parent)
    : RoundedBox(deepCardFill(), faintHairline(), 12, parent) {
    // The figures column is on the left, and the chart takes the remaining width through its
    // stretch of 1.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(24);

    auto* column = new QWidget;
    // As wide as its figures ask (up to a third of a narrow card), the chart taking the rest: a
    // figure is elided only when the card has no more room.
    column->setMinimumWidth(170);
    column->setMaximumWidth(260);
    auto* col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    // A long label ("Process Health & Background Activity") takes a second line.
    m_label = paletteText(QString(), Typography::system(11, QFont::Medium), secondaryText());
    m_label->setWordWrap(true);
    m_label->setMinimumWidth(0);
    // An Ignored horizontal policy keeps the wrapped label from asking for width, so the column's
    // 170 to 260 bounds decide it.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    col->addWidget(m_label);
    auto* figureRow = new QHBoxLayout;
    figureRow->setSpacing(4);
    // The value's colour is picked once, from isDark() at construction, and setContent does not
    // change it.
    m_value = paletteText(QString(), Typography::rounded(34, QFont::ExtraBold), isDark() ? QColor(Qt::white) : hex("1A1A1A"));
    figureRow->addWidget(m_value, 0, Qt::AlignBaseline);
    m_unit = paletteText(QString(), Typography::system(16, QFont::Bold), secondaryText());
    figureRow->addWidget(m_unit, 0, Qt::AlignBaseline);
    figureRow->addStretch(1);
    col->addLayout(figureRow);
    // The badge starts with placeholder text and green colours. setContent replaces both whenever
    // the content has a badge.
    m_badge = paintedCapsule(QStringLiteral(" "), Typography::system(10, QFont::Bold), hex("34C759"), hex("34C759", 0.18), 7, 2.5);
    col->addWidget(m_badge, 0, Qt::AlignLeft);
    col->addStretch(1);
    col->addSpacing(4);
    col->addWidget(subFigure(m_sub1Label, m_sub1Value));
    col->addWidget(subFigure(m_sub2Label, m_sub2Value));
    layout->addWidget(column);

    m_chart = new SmoothAreaChart(c.history, hex(c.tint), c.maxVal, isDark());
    m_chart->setFixedHeight(120);
    m_chart->setMinimumWidth(120);
    // The grid sits on the chart itself, so the notice capsule is drawn centred over the plot.
    auto* over = new QGridLayout(m_chart);
    over->setContentsMargins(0, 0, 0, 0);
    m_notice = paintedCapsule(QStringLiteral("No stored samples yet"), Typography::system(10, QFont::Medium), secondaryText(),
                       whiteOrBlack(0.08, 0.06), 10, 6);
    over->addWidget(m_notice, 0, 0, Qt::AlignCenter);
    layout->addWidget(m_chart, 1);
    // setContent runs last because it needs every member label, the chart and the notice to exist.
    setContent(c);
}

// This can be called again on the same card. A missing badge only hides it, keeping its last text
// and colours.
void HeroChartCard::setContent(const HeroCardContent& c) {
    m_label->setText(c.label);
    m_value->setText(c.largeValue);
    m_unit->setText(c.unit);
    m_badge->setVisible(c.badge.has_value());
    if (c.badge) {
        setCapsuleText(m_badge, *c.badge);
        setCapsuleColors(m_badge, hex(c.badgeTint), hex(c.badgeTint, 0.18));
    }
    m_sub1Label->setText(c.sub1Label);
    m_sub1Value->setText(c.sub1Val);
    m_sub2Label->setText(c.sub2Label);
    m_sub2Value->setText(c.sub2Val);
    m_chart->setValues(c.history, c.maxVal);
    m_notice->setVisible(c.showsNotice);
}

// --- Stat card --------------------------------------------------------------------------------

StatCard::StatCard(const StatCardContent& c, QWidget* parent) : RoundedBox(deepCardFill(), faintHairline(), 12, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(6);
    const QColor tint = hex(c.tint);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(5);
    titleRow->addWidget(sharpSymbol(c.icon, 10, tint));
    m_title = fitted(QString(), Typography::system(11, QFont::Medium), secondaryText());
    titleRow->addWidget(m_title, 1);
    layout->addLayout(titleRow);
    m_value = fitted(QString(), Typography::rounded(19, QFont::Bold), contrastText());
    layout->addWidget(m_value);

    // The bar starts with a fill width of 0 and is hidden until setContent supplies a progress
    // value.
    m_bar = new ProportionBar([](double) { return 0.0; }, tint, whiteOrBlack(0.08, 0.06));
    m_bar->setFixedHeight(4);
    layout->addWidget(m_bar);
    m_chipRow = new QWidget;
    auto* chips = new QHBoxLayout(m_chipRow);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(4);
    // Exactly two capsules are built, matching the rule that only the first two tags are drawn.
    for (int i = 0; i < 2; ++i) {
        QWidget* chip = paintedCapsule(QStringLiteral(" "), Typography::system(9.5, QFont::Black), tint, hex(c.tint, 0.18), 5, 1.5);
        m_chips.append(chip);
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    layout->addWidget(m_chipRow);
    m_sub = fitted(QString(), Typography::system(10), secondaryText());
    layout->addWidget(m_sub);
    layout->addStretch(1);
    setContent(c);
}

// Only one foot is shown, in order of precedence. A progress value shows the bar. Otherwise tags
// show the chips. Otherwise subText shows the text. For example, progress 0.4 with tags {"Boot"}
// shows only the bar.
void StatCard::setContent(const StatCardContent& c) {
    m_title->setText(c.title);
    m_title->setToolTip(c.title);
    m_value->setText(c.mainVal);
    m_value->setToolTip(c.mainVal);
    m_bar->setVisible(c.progress.has_value());
    if (c.progress) {
        const double progress = *c.progress;
        m_bar->setFillWidth([progress](double w) { return chart_geometry::progressFillWidth(progress, w); });
    }
    const bool chips = !c.progress && !c.tags.isEmpty();
    m_chipRow->setVisible(chips);
    for (int i = 0; i < m_chips.size(); ++i) {
        const bool shown = chips && i < c.tags.size();
        m_chips[i]->setVisible(shown);
        if (!shown) continue;
        // Two chips share a card: a long name (a volume's label) is shortened, whole in the tooltip.
        const QFontMetrics metrics(Typography::system(9.5, QFont::Black));
        const QString chip = metrics.elidedText(c.tags[i], Qt::ElideRight, 96);
        setCapsuleText(m_chips[i], chip);
        m_chips[i]->setToolTip(chip == c.tags[i] ? QString() : c.tags[i]);
    }
    const bool foot = !c.progress && c.tags.isEmpty() && c.subText;
    m_sub->setVisible(foot);
    m_sub->setText(foot ? *c.subText : QString());
    m_sub->setToolTip(foot ? *c.subText : QString());
}

// --- Overview card ----------------------------------------------------------------------------

OverviewCard::OverviewCard(const OverviewCardContent& c, std::function<void()> onTap, QWidget* parent)
    : TapArea(std::move(onTap), parent) {
    // TapArea receives the clicks, and the inner box is transparent to mouse events so presses
    // anywhere on the card reach it.
    setAccessibleName(c.title);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    RoundedBox* box = panelCard(QBoxLayout::TopToBottom, 14, 8);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    outer->addWidget(box);
    QBoxLayout* layout = boxLayout(box);
    const QColor tint = hex(c.tint);
    auto* header = new QHBoxLayout;
    header->setSpacing(5);
    header->addWidget(sharpSymbol(c.symbol, 11, tint));
    header->addWidget(fitted(c.title, Typography::system(12, QFont::Bold), tint), 1);
    header->addWidget(sharpSymbol(QStringLiteral("chevron.right"), 10, whiteOrBlack(0.325, 0.275)));
    layout->addLayout(header);
    auto* figure = new QHBoxLayout;
    figure->setSpacing(3);
    m_figure = paletteText(QString(), Typography::rounded(28, QFont::ExtraBold), contrastText());
    figure->addWidget(m_figure, 0, Qt::AlignBaseline);
    m_unit = fitted(QString(), Typography::system(11, QFont::Medium), secondaryText());
    figure->addWidget(m_unit, 1, Qt::AlignBaseline);
    layout->addLayout(figure);
    // The strip starts with the initial history, and setContent then sets it again along with the
    // full scale.
    m_strip = new SparklineBarStrip(c.history, tint);
    m_strip->setFixedHeight(22);
    layout->addWidget(m_strip);
    setContent(c);
}

// The symbol, title and tint are fixed at construction. Only the figure, unit, full scale and
// history change here, with the scale set before the values.
void OverviewCard::setContent(const OverviewCardContent& c) {
    m_figure->setText(c.figure);
    m_unit->setText(c.unit);
    m_unit->setToolTip(c.unit);
    m_strip->setFullScale(c.fullScale);
    m_strip->setValues(c.history);
}

// --- Donut card -------------------------------------------------------------------------------

DonutCard::DonutCard(const QString& title, const QString& icon, const QString& tintHex, const QString& centerMain,
                     const QString& centerSub, const QList<DonutSliceItem>& slices, QWidget* parent)
    : RoundedBox(deepCardFill(), faintHairline(), 12, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(12);
    const QColor tint = hex(tintHex);
    auto* header = new QHBoxLayout;
    header->setSpacing(5);
    header->addWidget(sharpSymbol(icon, 11, tint));
    header->addWidget(paletteText(title, Typography::system(12, QFont::Bold), tint));
    header->addStretch(1);
    layout->addLayout(header);

    // Waiting for data: a faint ring with a note.
    m_empty = new QWidget;
    auto* emptyRow = new QHBoxLayout(m_empty);
    emptyRow->setContentsMargins(0, 0, 0, 0);
    emptyRow->setSpacing(12);
    // The empty state's ring has no slices, only an 18% tint track with the bolt.slash symbol laid
    // over its centre.
    auto* track = new DonutRing({}, hex(tintHex, 0.18));
    track->setFixedSize(68, 68);
    auto* over = new QGridLayout(track);
    over->addWidget(sharpSymbol(QStringLiteral("bolt.slash"), 18, hex(tintHex, 0.8)), 0, 0, Qt::AlignCenter);
    emptyRow->addWidget(track);
    auto* words = new QVBoxLayout;
    words->setSpacing(4);
    words->addWidget(paletteText(QStringLiteral("No app-level data yet"), Typography::system(11, QFont::DemiBold), contrastText()));
    QLabel* wait = paletteText(QStringLiteral("Waiting for the first live sample."), Typography::system(9.5), secondaryText());
    wait->setWordWrap(true);
    words->addWidget(wait);
    emptyRow->addLayout(words, 1);
    layout->addWidget(m_empty);

    m_filled = new QWidget;
    auto* row = new QHBoxLayout(m_filled);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // The centre text is capped at 58 so it stays inside the 88-point ring.
    m_ring = new DonutRing(slices, whiteOrBlack(0.06, 0.05));
    m_ring->setFixedSize(88, 88);
    auto* centre = new QVBoxLayout(m_ring);
    centre->setSpacing(1);
    centre->setAlignment(Qt::AlignCenter);
    m_centre = paletteText(QString(), Typography::rounded(12, QFont::Black), contrastText());
    m_centre->setAlignment(Qt::AlignCenter);
    m_centre->setMaximumWidth(58);
    centre->addWidget(m_centre, 0, Qt::AlignCenter);
    // centerSub is set only here, while centerMain can change through setContent.
    centre->addWidget(paletteText(centerSub, Typography::system(8, QFont::Medium), secondaryText()), 0, Qt::AlignCenter);
    row->addWidget(m_ring);
    m_legend = new QWidget;
    auto* legend = new QVBoxLayout(m_legend);
    legend->setContentsMargins(0, 0, 0, 0);
    legend->setSpacing(4);
    row->addWidget(m_legend, 1);
    layout->addWidget(m_filled);
    // The minimum height is the 88-point ring, the 14-point margins at top and bottom, and 30 for
    // the header and spacing: 146 in all.
    setMinimumHeight(88 + 14 * 2 + 30);
    setContent(centerMain, slices);
}

void DonutCard::setContent(const QString& centerMain, const QList<DonutSliceItem>& slices) {
    m_empty->setVisible(slices.isEmpty());
    m_filled->setVisible(!slices.isEmpty());
    m_centre->setText(centerMain);
    m_ring->setSlices(slices);
    auto* legend = qobject_cast<QVBoxLayout*>(m_legend->layout());
    while (m_lines.size() < slices.size()) {
        LegendLine l;
        l.line = new QWidget;
        auto* row = new QHBoxLayout(l.line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(5);
        // A 6×6 box with radius 3 draws as a round colour dot, whose fill is set per slice below.
        l.dot = new RoundedBox(Qt::transparent, Qt::transparent, 3);
        l.dot->setFixedSize(6, 6);
        row->addWidget(l.dot);
        l.label = fitted(QString(), Typography::system(10), whiteOrBlack(0.9, 0.85));
        row->addWidget(l.label, 1);
        l.value = paletteText(QString(), Typography::monospaced(9.5, QFont::Bold), secondaryText());
        row->addWidget(l.value);
        legend->addWidget(l.line);
        m_lines.append(l);
    }
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const bool shown = i < slices.size();
        m_lines[i].line->setVisible(shown);
        if (!shown) continue;
        m_lines[i].dot->setColors(hex(slices[i].colorHex), Qt::transparent);
        m_lines[i].label->setText(slices[i].label);
        m_lines[i].label->setToolTip(slices[i].label);
        m_lines[i].value->setText(slices[i].valueFormatted);
    }
}

// --- Rows -------------------------------------------------------------------------------------

CardRow::CardRow(const QList<QWidget*>& cards, int spacing, QWidget* parent) : QWidget(parent) {
    // Each card gets stretch 1, so all cards in a row share its width equally.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* card : cards) layout->addWidget(card, 1);
}

namespace {

// The StatCards are also appended to `made` so the row can update them later. The trailing widget
// is placed last but is not in `made`.
QList<QWidget*> statCards(const QList<StatCardContent>& stats, QWidget* trailing, QList<StatCard*>& made) {
    QList<QWidget*> cards;
    for (const StatCardContent& s : stats) {
        auto* c = new StatCard(s);
        made.append(c);
        cards.append(c);
    }
    if (trailing) cards.append(trailing);
    return cards;
}

}  // namespace

// The base is built with no cards and spacing 12, and the stat cards (plus any trailing widget)
// are then added to its layout with stretch 1.
StatRow::StatRow(const QList<StatCardContent>& stats, QWidget* trailing, QWidget* parent)
    : CardRow({}, 12, parent) {
    auto* layout = qobject_cast<QHBoxLayout*>(this->layout());
    for (QWidget* card : statCards(stats, trailing, m_cards)) layout->addWidget(card, 1);
}

// Cards and stats are paired up to the shorter list. Extra stats are ignored and extra cards keep
// their old content, so the card count never changes here.
void StatRow::setStats(const QList<StatCardContent>& stats) {
    for (qsizetype i = 0; i < std::min(stats.size(), m_cards.size()); ++i) m_cards[i]->setContent(stats[i]);
}

// For example, a CPU card and a memory card give "cpu/38BDF8;memorychip/AF52DE;". Icon and tint
// are read only in StatCard's constructor, so lists with equal shapes differ only in what
// setContent can change.
QString statShape(const QList<StatCardContent>& stats) {
    QString shape;
    for (const StatCardContent& s : stats) shape += s.icon + QLatin1Char('/') + s.tint + QLatin1Char(';');
    return shape;
}

// Each factory creates its widget without a parent, so ownership passes to whatever layout or
// widget the caller adds it to.
QWidget* heroChartCard(const HeroCardContent& content) { return new HeroChartCard(content); }
QWidget* statCard(const StatCardContent& content) { return new StatCard(content); }
QWidget* cardRow(const QList<QWidget*>& cards, int spacing) { return new CardRow(cards, spacing); }
QWidget* statRow(const QList<StatCardContent>& stats, QWidget* trailing) { return new StatRow(stats, trailing); }
QWidget* overviewCard(const OverviewCardContent& content, std::function<void()> onTap) {
    return new OverviewCard(content, std::move(onTap));
}
QWidget* donutCard(const QString& title, const QString& icon, const QString& tint, const QString& centerMain,
                   const QString& centerSub, const QList<DonutSliceItem>& slices) {
    return new DonutCard(title, icon, tint, centerMain, centerSub, slices);
}

}  // namespace vitals_cards
