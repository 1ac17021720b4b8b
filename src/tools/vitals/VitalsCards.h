#pragma once
// The card builders of the vitals tabs: the hero chart card, the stat cards, a row of them, the
// overview subsystem cards and the donut cards. Each call builds a fresh card from its content.

#include <QList>
#include <QWidget>
#include <functional>

#include "monitoring/DonutSlices.h"
#include "tools/vitals/VitalsCardContent.h"

namespace vitals_cards {

QWidget* heroChartCard(const HeroCardContent& content);
QWidget* statCard(const StatCardContent& content);
// Cards side by side, 12 points apart, sharing the row's width.
QWidget* cardRow(const QList<QWidget*>& cards, int spacing = 12);
QWidget* statRow(const QList<StatCardContent>& stats, QWidget* trailing = nullptr);
QWidget* overviewCard(const OverviewCardContent& content, std::function<void()> onTap);
QWidget* donutCard(const QString& title, const QString& icon, const QString& tint, const QString& centerMain,
                   const QString& centerSub, const QList<DonutSliceItem>& slices);

}  // namespace vitals_cards
