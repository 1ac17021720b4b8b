// The application's own wiring of the smart scan: the user's home folder and the machine's crash
// folder, the size scanner and the safety guard, the developer-cache catalogue, the Trash folders of
// the home and of the mounted volumes, the deletion engine and the shell's toasts, ledger and
// metrics refresh.

#include <unistd.h>

#include "core/SizeScanner.h"
#include "core/TrashEngine.h"
#include "monitoring/TrashScan.h"
#include "platform/Locations.h"
#include "platform/files/FreedesktopTrash.h"
#include "shell/ToolServices.h"
#include "tools/cleaners/AIAppsEngine.h"
#include "tools/cleaners/AdmissionSource.h"
#include "tools/cleaners/CatalogueSupport.h"
#include "tools/cleaners/DeveloperCleanerEngine.h"
#include "tools/smartscan/SmartScanViewModel.h"
#include "tools/smartscan/SmartScanWiring.h"
#include "tools/uninstaller/AppUninstallerEngine.h"

namespace smartscan {

QStringList placesOfOtherCatalogues(const platform::BaseFolders& home) {
    QStringList places;
    for (const AIAppsEngine::Row& row : AIAppsEngine::catalogue())
        places += catalogue::existingLocations(home, row.places());
    for (const DeveloperCleanerEngine::GroupDefinition& group : DeveloperCleanerEngine::catalogue())
        for (const DeveloperCleanerEngine::Row& row : group.rows)
            places += catalogue::existingLocations(home, row.places());
    places.removeDuplicates();
    return places;
}

JunkScanContext standardJunkScanContext() {
    JunkScanContext context;
    context.home = platform::homeDirectory();
    context.baseFolders = platform::baseFolders(context.home);
    context.owner = ::getuid();
    context.scanDirectory = [](const QString& folder, ScanCategoryID category, qint64 minimumBytes, qint64 maxItems) {
        return SizeScanner::shared().scanDirectoryNow(folder, category, minimumBytes, maxItems);
    };
    // The context serves one scan run: its paths are judged against one snapshot of the guard.
    context.admits = catalogue::AdmissionSource::safetyGuard(false).beginRun();
    // The AI stores and developer caches are their catalogues' rows, never system junk.
    context.placesListedElsewhere = placesOfOtherCatalogues(*context.baseFolders);
    return context;
}

namespace {

// One engine answer for a batch the engine saw in two calls.
CleanResult joined(CleanResult first, const CleanResult& second) {
    first.freedBytes += second.freedBytes;
    first.deletedCount += second.deletedCount;
    first.failedItems += second.failedItems;
    first.refusedItems += second.refusedItems;
    first.alreadyGoneItems += second.alreadyGoneItems;
    first.itemResults += second.itemResults;
    return first;
}

}  // namespace

CleanOutcome deleteSelection(const QList<ScannedItem>& items, DeletionMode mode) {
    // The engine's own per-item answer decides what was removed and how many bytes really went.
    const auto deleteBatch = [](const QList<ScannedItem>& batch, DeletionMode m) {
        QList<ScannedItem> junk;
        QList<ScannedItem> leftovers;
        const catalogue::AdmissionSource::Admission admitsLeftover = catalogue::AdmissionSource::safetyGuard(true).beginRun();
        for (const ScannedItem& item : batch) {
            if (item.category != ScanCategoryID::appLeftovers) junk << item;
            // A leftover the uninstaller's rules refuse never reaches the engine and stays in place.
            else if (admitsLeftover(item.path)) leftovers << item;
        }
        CleanResult result;
        if (!junk.isEmpty())
            result = TrashEngine::shared().cleanItems(junk, m, /*allowUserOverride=*/false, /*dryRun=*/false);
        if (!leftovers.isEmpty())
            result = joined(result, TrashEngine::shared().cleanItems(leftovers, m, /*allowUserOverride=*/true,
                                                                     /*dryRun=*/false));
        return result;
    };
    return cleanSelection(items, mode, EngineBatch(deleteBatch));
}

CleanOutcome deleteTrashItems(const QList<ScannedItem>& items) {
    // Moving the Trash into the Trash frees nothing: these go for good, with their records.
    CleanOutcome outcome = cleanSelection(items, DeletionMode::permanentDelete,
                                          EngineBatch([](const QList<ScannedItem>& batch, DeletionMode mode) {
                                              return TrashEngine::shared().cleanItems(batch, mode, false, false);
                                          }));
    for (const QString& path : outcome.removed) platform::removeTrashRecordOf(path);
    return outcome;
}

}  // namespace smartscan

SmartScanViewModel::Dependencies SmartScanViewModel::Dependencies::standard() {
    Dependencies deps;
    deps.scanSystemJunk = [] { return smartscan::scanSystemJunk(smartscan::standardJunkScanContext()); };
    deps.scanDeveloperCaches = [] { return DeveloperCleanerEngine::shared().scanAllDeveloperCaches(); };
    deps.scanOrphanedLeftovers = [] { return AppUninstallerEngine::shared().scanOrphanedLeftovers(); };
    deps.scanTrash = [] {
        return smartscan::scanTrashFolders(TrashScan::userTrashFolders(), smartscan::standardJunkScanContext());
    };
    deps.cleanTrashItems = smartscan::deleteTrashItems;
    deps.clean = smartscan::deleteSelection;
    deps.services = ToolServices::standard();
    return deps;
}
