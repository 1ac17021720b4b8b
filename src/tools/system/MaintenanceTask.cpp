// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/system/MaintenanceTask.h"

#include <array>

#include "platform/Symbols.h"

namespace MaintenanceTasks {
namespace {

// One row per routine; row() finds a routine's row by the routine's enum value as an index, so the
// rows must stay in the enum's order, or a routine would get another routine's texts.
struct Row {
    MaintenanceTaskID task;
    const char* raw;
    const char* title;
    // Unlike the other texts, the icon is held as a QString made by the _sym literal.
    QString icon;
    const char* estimate;
    const char* description;
    // Whether this system has the routine at all: the same job done by its own tools (the other
    // system's simulators, mail database, local snapshots and periodic scripts have no place here).
    bool onThisSystem = true;
};

// The table is a function-local static, built once on the first call and shared by every lookup
// after it.
const std::array<Row, 11>& rows() {
    static const std::array<Row, 11> table = {{
        {MaintenanceTaskID::flushDNS, "flush_dns", "Flush DNS Resolver Cache", "network"_sym, "< 1s",
         "Resolves network connection issues, unreachable domains, and outdated DNS records without rebooting."},
        {MaintenanceTaskID::purgeRAM, "purge_ram", "Make Room in Memory", "memorychip"_sym, "< 1s",
         "Holds some memory for a moment so the system drops inactive caches, then lets it go. What that frees "
         "cannot be told apart from what other programs free, so no figure is counted."},
        {MaintenanceTaskID::rebuildSpotlight, "rebuild_spotlight", "Rebuild Desktop Search Index",
         "magnifyingglass.circle.fill"_sym, "5-10s",
         "Makes the desktop's search indexer re-index your files, fixing missing and outdated search results."},
        {MaintenanceTaskID::rebuildLaunchServices, "rebuild_launch_services", "Rebuild Application & File Type Databases",
         "app.badge.checkmark"_sym, "2-5s",
         "Fixes broken file icons, wrong 'Open With' application choices, and duplicate context menu entries."},
        {MaintenanceTaskID::clearQuickLook, "clear_quicklook", "Clear Preview Thumbnails",
         "eye.slash.circle.fill"_sym, "< 1s",
         "Cleans corrupted or bloated preview thumbnails to restore instant file previews in the file manager."},
        {MaintenanceTaskID::cleanEmptyFoldersBrokenSymlinks, "clean_empty_symlinks",
         "Clean Empty Folders & Broken Symlinks", "folder.badge.minus"_sym, "< 1s",
         "Finds and removes orphaned empty directories and dead symbolic links left behind by deleted software."},
        {MaintenanceTaskID::cleanupXcodeSimulators, "cleanup_xcode_simulators", "Delete Stale iOS Simulator Runtimes",
         "iphone.gen3.slash"_sym, "2-5s",
         "Removes unreferenced, unavailable, or orphaned iOS and watchOS simulator devices using Apple simctl.", false},
        {MaintenanceTaskID::purgeFontCaches, "purge_font_caches", "Purge Corrupted Font Caches",
         "textformat.size"_sym, "2-5s",
         "Rebuilds the font caches to resolve garbled text, missing glyphs, and typography errors."},
        {MaintenanceTaskID::speedUpMail, "speed_up_mail", "Speed Up Apple Mail Database", "envelope.badge.fill"_sym,
         "2-5s",
         "Re-indexes Apple Mail envelopes and vacua the SQLite database for faster search and smooth scrolling.", false},
        {MaintenanceTaskID::purgeTimeMachineSnapshots, "purge_tm_snapshots", "Clean Time Machine Local Snapshots",
         "clock.arrow.2.circlepath"_sym, "2-5s",
         "Prunes hidden local backup snapshots to immediately reclaim gigabytes of disk space.", false},
        {MaintenanceTaskID::runPeriodicScripts, "run_periodic_scripts", "Run Periodic Maintenance Scripts",
         "clock.arrow.circlepath"_sym, "5-10s",
         "Executes the daily, weekly, and monthly system cleanup and log rotation routines.", false},
    }};
    return table;
}

// There is no bounds check, so a value outside the table's 11 rows reads past its end.
const Row& row(MaintenanceTaskID task) { return rows()[size_t(task)]; }

}  // namespace

// Every routine in table order, including the four that have no counterpart on this system.
const QList<MaintenanceTaskID>& allCases() {
    static const QList<MaintenanceTaskID> cases = [] {
        QList<MaintenanceTaskID> list;
        for (const Row& r : rows()) list << r.task;
        return list;
    }();
    return cases;
}

// Only rows with onThisSystem set, which leaves 7 of the 11, still in table order.
const QList<MaintenanceTaskID>& offeredCases() {
    static const QList<MaintenanceTaskID> cases = [] {
        QList<MaintenanceTaskID> list;
        for (const Row& r : rows())
            if (r.onThisSystem) list << r.task;
        return list;
    }();
    return cases;
}

// The raw text is the stable key that fromRawValue reads back.
QString rawValue(MaintenanceTaskID task) { return QString::fromLatin1(row(task).raw); }

// A linear scan for an exact, case-sensitive match; unknown or empty text gives nullopt.
std::optional<MaintenanceTaskID> fromRawValue(const QString& text) {
    for (const Row& r : rows())
        if (text == QLatin1String(r.raw)) return r.task;
    return std::nullopt;
}

QString title(MaintenanceTaskID task) { return QString::fromUtf8(row(task).title); }
QString iconName(MaintenanceTaskID task) { return row(task).icon; }
QString executionTimeEstimate(MaintenanceTaskID task) { return QString::fromUtf8(row(task).estimate); }
QString description(MaintenanceTaskID task) { return QString::fromUtf8(row(task).description); }

// Only six routines have words for the promise, so purgeRAM and the routines not offered here add
// nothing.
QString promiseWords(MaintenanceTaskID task) {
    switch (task) {
        case MaintenanceTaskID::flushDNS: return QStringLiteral("flush DNS");
        case MaintenanceTaskID::rebuildSpotlight: return QStringLiteral("rebuild the search index");
        case MaintenanceTaskID::clearQuickLook: return QStringLiteral("clear thumbnails");
        case MaintenanceTaskID::purgeFontCaches: return QStringLiteral("rebuild font caches");
        case MaintenanceTaskID::rebuildLaunchServices: return QStringLiteral("rebuild file-type databases");
        case MaintenanceTaskID::cleanEmptyFoldersBrokenSymlinks: return QStringLiteral("sweep broken links");
        default: return {};
    }
}

// Walks the offered routines in table order and keeps the words of at most `count` of them that
// have words and that `isAvailable` accepts. With everything available and count 3, the words are
// "flush DNS", "rebuild the search index" and "rebuild file-type databases", giving "Flush DNS,
// rebuild the search index & rebuild file-type databases".
QString promise(const std::function<bool(MaintenanceTaskID)>& isAvailable, int count) {
    QStringList words;
    for (MaintenanceTaskID task : offeredCases()) {
        const QString said = promiseWords(task);
        // An unset callback, or a count of zero or less, keeps no words, so the general sentence
        // below is used.
        if (!said.isEmpty() && words.size() < count && isAvailable && isAvailable(task)) words << said;
    }
    if (words.isEmpty()) return QStringLiteral("Run this system's maintenance routines");
    // All but the last phrase are joined with commas, and the last follows " & "; two phrases give
    // "a & b".
    QString text = words.size() == 1 ? words.first()
                                     : words.mid(0, words.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" & ") +
                                           words.last();
    // Safe to index because each kept phrase is non-empty; only the first letter is raised.
    text[0] = text[0].toUpper();
    return text;
}

}  // namespace MaintenanceTasks
