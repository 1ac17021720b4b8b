// SPDX-License-Identifier: GPL-3.0-or-later
// The application's own wiring of the smart scan: the user's home folder and the machine's crash
// folder, the size scanner and the safety guard, the cleaners' AI and developer-cache catalogues,
// the uninstaller's orphan search, the Trash folders of the home and of the mounted volumes, the
// deletion engine and the shell's toasts, ledger and metrics refresh.

#include "app/SmartScanWiring.h"

#include "core/SizeScanner.h"
#include "platform/files/TrashFolders.h"
#include "platform/Locations.h"
#include "platform/StandingLinks.h"
#include "platform/processes/ProcessTable.h"
#include "shell/ToolServices.h"
#include "toolkit/AdmissionSource.h"
#include "toolkit/CatalogueSupport.h"
#include "tools/cleaners/AIAppsEngine.h"
#include "tools/cleaners/DeveloperCleanerEngine.h"
#include "tools/smartscan/SmartScanDeletion.h"
#include "tools/smartscan/TrashCardNote.h"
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
    context.baseFolders = platform::atRealPlaces(platform::baseFolders(context.home));
    context.owner = uint(platform::processes::currentUserId());
    context.scanDirectory = [](const QString& folder, ScanCategoryID category, qint64 minimumBytes, qint64 maxItems,
                               std::optional<HeldCredential>* unlisted,
                               const std::function<bool(const QString& path)>& leftOut) {
        return SizeScanner::shared().scanDirectoryNow(folder, category, minimumBytes, maxItems, unlisted, leftOut);
    };
    // The context serves one scan run: its paths are judged against one snapshot of the guard.
    context.admits = catalogue::AdmissionSource::catalogueRemoval().beginRun();
    // The AI stores and developer caches are their catalogues' rows, never system junk.
    context.placesListedElsewhere = placesOfOtherCatalogues(*context.baseFolders);
    return context;
}

SmartScanViewModel::Dependencies standardDependencies() { return standardDependenciesWith(AppUninstallerEngine::shared()); }

SmartScanViewModel::Dependencies standardDependenciesWith(const AppUninstallerEngine& uninstaller) {
    SmartScanViewModel::Dependencies deps;
    deps.scanSystemJunk = [](QStringList* leftOut) { return scanSystemJunk(standardJunkScanContext(), leftOut); };
    deps.scanDeveloperCaches = [](QString* leftOut) {
        QStringList keptWhole, refused;
        QList<DeveloperCacheGroup> groups = DeveloperCleanerEngine::shared().scanAllDeveloperCaches(&keptWhole, &refused);
        if (leftOut) *leftOut = catalogue::leftOutText(keptWhole, refused);
        return groups;
    };
    // Everything installed claims its folders, a bundle, an AppImage or a package without a
    // launcher as much as one the launcher shows: what the uninstaller lists as an application's
    // leftover is never offered here as orphaned; nor is anything a channel of installed software
    // that could not be read may keep, which the card says.
    deps.scanOrphanedLeftovers = [&uninstaller](QString* note) { return uninstaller.scanOrphanedLeftovers(note); };
    deps.scanTrash = [](QStringList* leftOut) {
        return scanTrashFolders(platform::trashFolders(), standardJunkScanContext(), leftOut);
    };
    deps.trashNote = [] {
        return trashCardNote(platform::homeTrashFolder(platform::userTrashDirectory(), platform::homeDirectory()),
                             platform::trashFolders());
    };
    deps.cleanTrashItems = deleteTrashItems;
    deps.clean = deleteSelection;
    // Each category is judged as its clean judges it: leftovers by the uninstaller's rule.
    deps.admissionNow = [](ScanCategoryID category) {
        return category == ScanCategoryID::appLeftovers ? catalogue::AdmissionSource::leftoverRemoval().beginRun()
                                                        : catalogue::AdmissionSource::catalogueRemoval().beginRun();
    };
    deps.measureAgain = [](const ScannedItem& folder) {
        return SizeScanner::shared().measureForRemoval(folder.exactPath()).bytes;
    };
    deps.services = ToolServices::standard();
    return deps;
}

}  // namespace smartscan
