// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tools hub's fixed catalogue: one card per tool (fourteen, every section but the hub
// itself), the six category chips, and the rule that picks the cards a category and a search
// text let through.

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

#include "shell/NavigationSection.h"

struct ToolCardItem {
    NavigationSection section;
    QString title;
    QString subtitle;
    QString icon;   // symbol name
    QColor color;   // accent colour
    std::optional<QString> badge;
    QString category;

    // The card's identity: the raw value of its section ("smart_scan").
    QString id() const { return NavigationSections::rawValue(section); }
    bool operator==(const ToolCardItem& other) const { return section == other.section; }
};

namespace ToolCatalogue {

// The fourteen cards in the grid's order; a card whose tool registered a promise (ToolRegistry)
// carries it as its subtitle.
QList<ToolCardItem> tools();
// "All", "Cleaning", "Performance", "Analytics", "Privacy", "Security" — the chips' order.
const QStringList& categories();
inline const QString allCategory() { return QStringLiteral("All"); }

// The cards whose category equals `category` (every card for "All"), and — while `searchText` is
// not empty — whose title or subtitle contains it regardless of case; in catalogue order.
QList<ToolCardItem> filter(const QList<ToolCardItem>& tools, const QString& category, const QString& searchText);

// The header's second line: "Explore all 14 native Linux maintenance, ..." for a count of cards.
QString summaryLine(qsizetype toolCount);

}  // namespace ToolCatalogue
