// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the vitals screen's cards show, as plain values: the hero chart card, the stat cards and
// the overview cards. The tab rules in VitalsTabContent fill them; the widgets only draw them.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "tools/vitals/SubsystemTab.h"

struct HeroCardContent {
    QString tint;  // six hex digits
    QString label;
    QString largeValue;
    QString unit;
    std::optional<QString> badge;
    QString badgeTint = QStringLiteral("34C759");  // six hex digits: green says well, orange warns
    QString sub1Label, sub1Val;
    QString sub2Label, sub2Val;
    QList<double> history;  // oldest first, in one unit
    double maxVal = 100;
    bool showsNotice = false;  // "No stored samples yet" over the chart

    bool operator==(const HeroCardContent&) const = default;
};

struct StatCardContent {
    QString icon;
    QString tint;
    QString title;
    QString mainVal;
    std::optional<QString> subText;
    QStringList tags;                // at most the first two are drawn
    std::optional<double> progress;  // a proportion bar instead of the foot text

    bool operator==(const StatCardContent&) const = default;
};

struct OverviewCardContent {
    QString symbol;
    QString title;
    QString tint;
    QString figure;
    QString unit;
    QList<double> history;
    SubsystemTab tab = SubsystemTab::overview;
    // The value a full-height bar stands for: 100 for a share in percent, 0 to scale the bars
    // to the history's own peak (a rate has no natural ceiling).
    double fullScale = 0;

    bool operator==(const OverviewCardContent&) const = default;
};
