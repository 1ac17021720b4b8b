// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/disklens/DiskLensEnvironment.h"

#include "core/SizeScanner.h"
#include "core/SafetyGuard.h"
#include "core/TrashEngine.h"
#include "tools/disklens/DiskTreeBuilder.h"
#include "platform/Locations.h"
#include "platform/files/TrashFolders.h"

// Builds the application's environment by binding each hook to a platform call or a shared
// singleton. The tree builder and the shared size scanner build and fill trees, and the shared
// deletion engine is called with the user override on. The shared safety guard answers
// protected-path checks, evaluations and the full-rule check (called with false). The system index
// query and the platform's Trash folder paths fill the rest. fileHolds is not set here, so it
// keeps its in-class default.
DiskLensEnvironment DiskLensEnvironment::standard() {
    DiskLensEnvironment env;
    env.homeDirectory = [] { return platform::homeDirectory(); };
    env.buildTree = [](const QString& folder, int depth) { return DiskTreeBuilder::build(folder, depth); };
    env.populateChildren = [](const DiskNode::Ptr& folder, int depth) {
        SizeScanner::shared().populateChildren(folder, depth);
    };
    env.clean = [](const QList<ScannedItem>& items, const ChosenDeletion& how) {
        return TrashEngine::shared().removeChosen(items, how, /*allowUserOverride=*/true);
    };
    env.isProtectedSystemPath = [](const QString& path) { return SafetyGuard::shared().isProtectedSystemPath(path); };
    env.isSafeToDelete = [](const QString& path) { return SafetyGuard::shared().isSafeToDelete(path, false); };
    env.evaluate = [](const QString& path) { return SafetyGuard::shared().evaluate(path); };
    env.indexQuery = DiskLensMediaSearch::systemIndexQuery();
    env.trashFolders = [] {
        QStringList paths;
        for (const auto& trash : platform::trashFolders()) paths << trash.path;
        return paths;
    };
    env.services = ToolServices::standard();
    return env;
}
