// SPDX-License-Identifier: GPL-3.0-or-later
#include "menubar/MenuBarTab.h"

namespace menubar_tabs {

namespace {

// One tab's fixed texts: raw name, symbol name, tint as six hex digits without '#', section title
// and the primary button's symbol.
struct Row {
    MenuBarTab tab;
    const char* raw;
    const char* icon;
    const char* tint;
    const char* section;
    const char* primaryIcon;
};

// Must list the tabs in enum order. rowOf indexes this array by the enum's value, and allCases
// takes its order from here.
constexpr Row kRows[] = {
    {MenuBarTab::overview, "Overview", "square.grid.2x2.fill", "FF6B4A", "SYSTEM OVERVIEW", "arrow.up.forward.app"},
    {MenuBarTab::cpu, "CPU", "cpu", "0A84FF", "CPU & ACTIVITY", "gauge.with.dots.needle.bottom.50percent"},
    {MenuBarTab::memory, "Memory", "memorychip", "AF52DE", "MEMORY & APPS", "bolt.fill"},
    {MenuBarTab::disk, "Storage", "internaldrive.fill", "38BDF8", "STORAGE & DISK", "internaldrive.fill"},
    {MenuBarTab::developer, "Containers", "shippingbox.fill", "10B981", "LOCALHOST & CONTAINERS", "shippingbox.fill"},
};

// Expects one of the five enumerators. kRows[int(tab)].tab must equal tab, so overview gives row 0
// and developer gives row 4.
const Row& rowOf(MenuBarTab tab) { return kRows[int(tab)]; }

}  // namespace

QList<MenuBarTab> allCases() {
    QList<MenuBarTab> tabs;
    for (const Row& row : kRows) tabs.append(row.tab);
    return tabs;
}

QString rawValue(MenuBarTab tab) { return QString::fromUtf8(rowOf(tab).raw); }

// An exact, case-sensitive match on the raw names. "CPU" gives cpu, while "cpu" or "Disk" gives
// nothing; Storage's raw name is "Storage".
std::optional<MenuBarTab> fromRawValue(const QString& raw) {
    for (const Row& row : kRows)
        if (raw == QLatin1String(row.raw)) return row.tab;
    return std::nullopt;
}

QString icon(MenuBarTab tab) { return QString::fromUtf8(rowOf(tab).icon); }
QString tintHex(MenuBarTab tab) { return QString::fromUtf8(rowOf(tab).tint); }
QString sectionTitle(MenuBarTab tab) { return QString::fromUtf8(rowOf(tab).section); }
QString primaryIcon(MenuBarTab tab) { return QString::fromUtf8(rowOf(tab).primaryIcon); }

// Memory gives no section, since its primary button purges memory instead of opening the main
// window.
std::optional<NavigationSection> primarySection(MenuBarTab tab) {
    switch (tab) {
        case MenuBarTab::overview: return NavigationSection::smartScan;
        case MenuBarTab::cpu: return NavigationSection::vitals;
        case MenuBarTab::memory: return std::nullopt;
        case MenuBarTab::disk: return NavigationSection::explore;
        case MenuBarTab::developer: return NavigationSection::developer;
    }
    // Reached only for a value outside the five enumerators.
    return std::nullopt;
}

}  // namespace menubar_tabs
