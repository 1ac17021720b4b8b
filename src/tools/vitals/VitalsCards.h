// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cards of the vitals tabs: the hero chart card, the stat cards, a row of them, the overview
// subsystem cards and the donut cards. Each is built once and then takes new content in place:
// a refresh changes texts and painted values, never the widgets, so hover, tooltips and an open
// menu survive it.

#include <QList>
#include <QWidget>
#include <functional>

#include "monitoring/processes/DonutSlices.h"
#include "tools/vitals/VitalsCardContent.h"
#include "toolkit/PaintedWidgets.h"

class QLabel;
class SmoothAreaChart;
class SparklineBarStrip;
class DonutRing;

namespace vitals_cards {

class HeroChartCard : public ToolWidgets::RoundedBox {
public:
    explicit HeroChartCard(const HeroCardContent& content, QWidget* parent = nullptr);
    void setContent(const HeroCardContent& content);

private:
    QLabel *m_label, *m_value, *m_unit, *m_sub1Label, *m_sub1Value, *m_sub2Label, *m_sub2Value;
    QWidget* m_badge;
    QWidget* m_notice;
    SmoothAreaChart* m_chart;
};

class StatCard : public ToolWidgets::RoundedBox {
public:
    explicit StatCard(const StatCardContent& content, QWidget* parent = nullptr);
    void setContent(const StatCardContent& content);

private:
    QLabel *m_title, *m_value, *m_sub;
    ToolWidgets::ProportionBar* m_bar;
    QWidget* m_chipRow;
    QList<QWidget*> m_chips;  // two, shown as the tags ask
};

class OverviewCard : public ToolWidgets::TapArea {
public:
    OverviewCard(const OverviewCardContent& content, std::function<void()> onTap, QWidget* parent = nullptr);
    void setContent(const OverviewCardContent& content);

private:
    QLabel *m_figure, *m_unit;
    SparklineBarStrip* m_strip;
};

class DonutCard : public ToolWidgets::RoundedBox {
public:
    DonutCard(const QString& title, const QString& icon, const QString& tint, const QString& centerMain,
              const QString& centerSub, const QList<DonutSliceItem>& slices, QWidget* parent = nullptr);
    void setContent(const QString& centerMain, const QList<DonutSliceItem>& slices);

private:
    struct LegendLine {
        QWidget* line;
        ToolWidgets::RoundedBox* dot;
        QLabel* label;
        QLabel* value;
    };
    QWidget* m_empty;
    QWidget* m_filled;
    DonutRing* m_ring;
    QLabel* m_centre;
    QWidget* m_legend;
    QList<LegendLine> m_lines;  // grown as needed, hidden when not used
};

// Cards side by side, sharing the row's width.
class CardRow : public QWidget {
public:
    explicit CardRow(const QList<QWidget*>& cards, int spacing = 12, QWidget* parent = nullptr);
};

class StatRow : public CardRow {
public:
    explicit StatRow(const QList<StatCardContent>& stats, QWidget* trailing = nullptr, QWidget* parent = nullptr);
    // The same number of stats as built with; extra ones are ignored.
    void setStats(const QList<StatCardContent>& stats);

private:
    QList<StatCard*> m_cards;
};

QWidget* heroChartCard(const HeroCardContent& content);
QWidget* statCard(const StatCardContent& content);
QWidget* cardRow(const QList<QWidget*>& cards, int spacing = 12);
QWidget* statRow(const QList<StatCardContent>& stats, QWidget* trailing = nullptr);
QWidget* overviewCard(const OverviewCardContent& content, std::function<void()> onTap);
QWidget* donutCard(const QString& title, const QString& icon, const QString& tint, const QString& centerMain,
                   const QString& centerSub, const QList<DonutSliceItem>& slices);

// What decides the widgets of a row of stat cards (a bar, chips or a foot text per card); rows
// whose shape differs are built anew.
QString statShape(const QList<StatCardContent>& stats);

}  // namespace vitals_cards
