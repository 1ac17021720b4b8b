// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/NavigationSection.h"

#include "style/Color.h"

#include "platform/Symbols.h"

namespace NavigationSections {
namespace {

// One row per section, holding its enum value, the stored identifier, the full title, the
// sidebar's short name and the resolved symbol name.
struct Row {
    NavigationSection section;
    const char* raw;
    const char* title;
    const char* shortName;
    QString icon;
};

// The table is built once, on the first call. Its rows must follow the enum's declaration order,
// because row() indexes it by the enum's integer value.
const QList<Row>& rows() {
    static const QList<Row> table = {
        {NavigationSection::smartScan, "smart_scan", "Zeruv Iror", "Zeruv Iror", "wand.and.stars"_sym},
        {NavigationSection::explore, "explore", "Disk Lens", "Disk Lens", "internaldrive.fill"_sym},
        {NavigationSection::uninstaller, "uninstaller", "Applications", "Applications", "app.badge.fill"_sym},
        {NavigationSection::vitals, "ram_turbo", "System Vitals & Monitor", "Vitals",
         "gauge.with.dots.needle.bottom.50percent"_sym},
        {NavigationSection::duplicates, "duplicates", "Duplicate Files", "Duplicates", "doc.on.doc.fill"_sym},
        {NavigationSection::largeFiles, "large_files", "Large Files", "Large Files", "doc.badge.ellipsis"_sym},
        {NavigationSection::allTools, "all_tools", "All Tools Hub", "All Tools", "square.grid.2x2.fill"_sym},
        {NavigationSection::aiHub, "ai_hub", "AI Space Hub", "AI Hub", "brain.head.profile"_sym},
        {NavigationSection::developer, "developer", "Developer Cleaner", "Dev Cleaner", "hammer.fill"_sym},
        {NavigationSection::maintenance, "maintenance", "Maintenance", "Maintenance",
         "wrench.and.screwdriver.fill"_sym},
        {NavigationSection::privacy, "privacy", "Browser Privacy", "Privacy", "safari.fill"_sym},
        {NavigationSection::extensions, "extensions", "Extensions", "Extensions",
         "puzzlepiece.extension.fill"_sym},
        {NavigationSection::shredder, "shredder", "File Shredder", "Shredder", "lock.slash.fill"_sym},
        {NavigationSection::startup, "startup", "Startup Speed", "Startup", "paperplane.fill"_sym},
        {NavigationSection::stats, "stats", "Savings & Intelligence", "Savings", "chart.pie.fill"_sym},
    };
    return table;
}

// Looks up the row by position, so the nth row must be the nth enumerator. For example, vitals is
// 3 and gets the fourth row. `section` must be one of the fifteen enumerators.
const Row& row(NavigationSection section) { return rows()[int(section)]; }

}  // namespace

// The list is derived from the table, so it comes out in the table's order and cannot drift from
// it.
const QList<NavigationSection>& allCases() {
    static const QList<NavigationSection> all = [] {
        QList<NavigationSection> list;
        for (const Row& r : rows()) list << r.section;
        return list;
    }();
    return all;
}

// The identifiers are plain ASCII, so Latin-1 reads them exactly. Note that vitals gives
// "ram_turbo", not "vitals".
QString rawValue(NavigationSection section) { return QString::fromLatin1(row(section).raw); }

// Makes a linear, case-sensitive pass over the fifteen rows. An unknown or empty string matches
// none and gives nullopt.
std::optional<NavigationSection> fromRawValue(const QString& raw) {
    for (const Row& r : rows())
        if (raw == QLatin1String(r.raw)) return r.section;
    return std::nullopt;
}

// Titles are decoded as UTF-8, unlike the raw identifiers.
QString title(NavigationSection section) { return QString::fromUtf8(row(section).title); }
QString shortName(NavigationSection section) { return QString::fromUtf8(row(section).shortName); }
QString iconName(NavigationSection section) { return row(section).icon; }

// The section is ignored: every section gets the same blue.
QColor accentColor(NavigationSection) { return Color::appBlue(); }

const QList<NavigationSection>& defaultPinned() {
    using S = NavigationSection;
    // There are fourteen pins: every section except allTools. Their order differs from the enum's,
    // with vitals second and aiHub near the end.
    static const QList<NavigationSection> pins = {
        S::smartScan,   S::vitals, S::explore,    S::uninstaller, S::developer, S::duplicates, S::largeFiles,
        S::maintenance, S::privacy,  S::extensions, S::shredder,    S::startup,   S::aiHub,      S::stats,
    };
    return pins;
}

int toolCount() {
    // Counts every case except the hub, giving 15 - 1 = 14.
    int n = 0;
    for (NavigationSection s : allCases())
        if (s != NavigationSection::allTools) ++n;
    return n;
}

}  // namespace NavigationSections
