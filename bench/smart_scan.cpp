// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the smart scan's read-only phases on this machine's own home and Trash (nothing is deleted)
// and sets each listed item beside `du` on the same place. Usage: bench_smart_scan
// Prints one line per item (scanner bytes, du bytes, difference, path) and the totals per category.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "monitoring/sampling/TrashScan.h"
#include "platform/files/TrashFolders.h"
#include "platform/CommandRunner.h"
#include "tools/cleaners/DeveloperCleanerEngine.h"
#include "tools/smartscan/CategoryScanResult.h"
#include "app/SmartScanWiring.h"

namespace {

qint64 duBytes(const QString& path) {
    // Allocated bytes, hard links once, hidden entries included; no shell.
    const platform::CommandResult result = platform::runCommand("/usr/bin/du", {"-s", "-B1", "--", path}, platform::OutputMode::Separate, std::chrono::seconds(120));
    return result.text().section('\t', 0, 0).trimmed().toLongLong();
}

void report(const char* title, const QList<ScannedItem>& items, double seconds) {
    qint64 scanned = 0;
    qint64 measured = 0;
    std::printf("\n== %s: %lld items in %.2f s\n", title, qlonglong(items.size()), seconds);
    for (const ScannedItem& item : items) {
        const qint64 du = duBytes(item.path);
        scanned += item.size;
        measured += du;
        std::printf("%14lld %14lld %+12lld  %s\n", qlonglong(item.size), qlonglong(du), qlonglong(item.size - du),
                    qPrintable(item.path));
    }
    CategoryScanResult distinct{ScanCategoryID::systemJunk, items};
    std::printf("total listed %lld bytes (each place once: %lld), du %lld bytes, difference %+lld\n",
                qlonglong(scanned), qlonglong(distinct.totalSize()), qlonglong(measured), qlonglong(scanned - measured));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const smartscan::JunkScanContext context = smartscan::standardJunkScanContext();
    QElapsedTimer clock;

    clock.start();
    const QList<ScannedItem> junk = smartscan::scanSystemJunk(context);
    report("System junk", junk, clock.nsecsElapsed() / 1e9);

    clock.restart();
    QList<ScannedItem> developer;
    for (const DeveloperCacheGroup& group : DeveloperCleanerEngine::shared().scanAllDeveloperCaches()) developer += group.items;
    report("Developer caches", developer, clock.nsecsElapsed() / 1e9);

    clock.restart();
    const QStringList trashFolders = TrashScan::userTrashFolders();
    const QList<ScannedItem> trash = smartscan::scanTrashFolders(platform::trashFolders(), context);
    std::printf("\nTrash folders: %s\n", qPrintable(trashFolders.join(", ")));
    report("Trash", trash, clock.nsecsElapsed() / 1e9);
    return 0;
}
