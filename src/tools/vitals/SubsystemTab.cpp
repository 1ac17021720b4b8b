// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/vitals/SubsystemTab.h"

namespace subsystem_tabs {

namespace {

// One tab's title, which is also its identifier, along with its symbol name and six-digit accent
// colour.
struct Row {
    SubsystemTab tab;
    const char* raw;
    const char* icon;
    const char* accent;
};

// rowOf indexes this table by the enum's value, so the rows must stay in the enum's declaration
// order, overview at 0 through insights at 8.
constexpr Row kRows[] = {
    {SubsystemTab::overview, "Overview", "square.grid.2x2.fill", "0A84FF"},
    {SubsystemTab::cpu, "CPU", "cpu", "38BDF8"},
    {SubsystemTab::memory, "Memory", "memorychip", "AF52DE"},
    {SubsystemTab::disk, "Disk", "internaldrive", "FF9500"},
    {SubsystemTab::network, "Network", "globe", "34C759"},
    {SubsystemTab::gpu, "GPU", "sparkles", "FF2D55"},
    {SubsystemTab::battery, "Battery", "battery.100percent", "30D158"},
    {SubsystemTab::projects, "Projects", "folder.fill", "BF5AF2"},
    {SubsystemTab::insights, "Worth a Look", "bolt.shield.fill", "FF9500"},
};

// For example, SubsystemTab::disk has value 3 and gets the "Disk" row.
const Row& rowOf(SubsystemTab tab) { return kRows[int(tab)]; }

}  // namespace

// The tabs are returned in table order, which is the tab bar's order.
QList<SubsystemTab> allCases() {
    QList<SubsystemTab> tabs;
    for (const Row& row : kRows) tabs.append(row.tab);
    return tabs;
}

QString rawValue(SubsystemTab tab) { return QString::fromUtf8(rowOf(tab).raw); }

// The match is exact and case-sensitive, so "cpu" gives nullopt and "CPU" gives SubsystemTab::cpu.
std::optional<SubsystemTab> fromRawValue(const QString& raw) {
    for (const Row& row : kRows)
        if (raw == QLatin1String(row.raw)) return row.tab;
    return std::nullopt;
}

QString iconName(SubsystemTab tab) { return QString::fromUtf8(rowOf(tab).icon); }
// Disk and Worth a Look share "FF9500", so an accent does not identify a tab.
QString accentColor(SubsystemTab tab) { return QString::fromUtf8(rowOf(tab).accent); }

}  // namespace subsystem_tabs
