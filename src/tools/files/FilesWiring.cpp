// SPDX-License-Identifier: GPL-3.0-or-later
// The application's own wiring of the large-files and duplicate tools: the shared safety guard,
// the size scanner, the deletion engine (with the user's own pick judged by the guard's override
// test) and the application's tool services.

#include "platform/Locations.h"
#include "tools/files/LargeFileSearch.h"
#include "core/SafetyGuard.h"
#include "platform/files/PathResolution.h"
#include <QFileInfo>
#include "core/TrashEngine.h"
#include "shell/ToolServices.h"
#include "tools/files/DuplicateFinderViewModel.h"
#include "tools/files/FilesEnvironment.h"
#include "tools/files/LargeFilesViewModel.h"

FilesEnvironment FilesEnvironment::standard() {
    FilesEnvironment env;
    // These files are the user's own, found by their search, not in a cache catalogue: the guard's
    // protected-location test stands between them and the deletion, and a file that is itself a
    // credential (never listed, since a finder may tick what it lists) stays, as the engine keeps
    // every file a tool ticked.
    env.clean = [](const QList<ScannedItem>& items, const ChosenDeletion& how) {
        return TrashEngine::shared().removeChosen(items, how, /*allowUserOverride=*/true);
    };
    env.isUnchanged = isUnchangedSinceScan;
    env.sameBytes = holdSameContent;
    env.notListableNow = [](const QStringList& paths) { return notListableBy(SafetyGuard::shared(), paths); };
    return env;
}

DuplicateFinderViewModel::Dependencies DuplicateFinderViewModel::Dependencies::standard() {
    return {[](const QString& folder, const DuplicateFinderService::ProgressHandler& progress) {
                return DuplicateFinderService::shared().findDuplicates(folder, progress);
            },
            DuplicateScanTargets::url, FilesEnvironment::standard(), ToolServices::standard(),
            [](const QString& folder) { return QFileInfo(folder).isDir(); }, platform::resolvedPath,
            [](const QString& folder) { return SafetyGuard::shared().isSystemFolder(folder); }};
}

LargeFilesViewModel::Dependencies LargeFilesViewModel::Dependencies::standard() {
    return {[] {
                using platform::UserFolder;
                QStringList folders;
                for (UserFolder folder : {UserFolder::Downloads, UserFolder::Documents, UserFolder::Desktop,
                                          UserFolder::Movies, UserFolder::Music, UserFolder::Pictures})
                    folders << platform::userFolder(folder);
                return searchLargeFiles(largeFileSearchRoots(platform::homeDirectory(), folders),
                                        {LargeFilesViewModel::kMinimumSize, LargeFilesViewModel::kMaximumItems,
                                         LargeFilesViewModel::kEntryBudget},
                                        SafetyGuard::shared());
            },
            FilesEnvironment::standard(), ToolServices::standard(),
            [](const ScannedItem& gone, const QList<QByteArray>& otherNames) {
                return survivingName(gone, otherNames, SafetyGuard::shared());
            }};
}
