// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fifteen sections of the main window (thirteen tools, the savings screen and the tools hub)
// with their stored raw values, titles, short names and icons.

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QString>
#include <optional>

enum class NavigationSection {
    smartScan,
    explore,
    uninstaller,
    vitals,
    duplicates,
    largeFiles,
    allTools,
    aiHub,
    developer,
    maintenance,
    privacy,
    extensions,
    shredder,
    startup,
    stats,
};

namespace NavigationSections {

// Every section in declaration order.
const QList<NavigationSection>& allCases();

// The stored identifier ("smart_scan", "ram_turbo", ...); also the section's `id`.
QString rawValue(NavigationSection section);
// Accepts exactly the fifteen raw values.
std::optional<NavigationSection> fromRawValue(const QString& raw);

QString title(NavigationSection section);
QString shortName(NavigationSection section);
QString iconName(NavigationSection section);
// The accent colour a section is drawn in: the same for every section, the accent blue the whole
// window uses (Qt 6.4 offers no desktop accent colour to follow).
QColor accentColor(NavigationSection section);

// The sidebar's pins on a fresh install: every section but the tools hub.
const QList<NavigationSection>& defaultPinned();

// The number of sections the tools hub lists (all but the hub itself).
int toolCount();

}  // namespace NavigationSections

Q_DECLARE_METATYPE(NavigationSection)
