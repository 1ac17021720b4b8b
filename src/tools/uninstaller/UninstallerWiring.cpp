// SPDX-License-Identifier: GPL-3.0-or-later
// The application's own wiring of the uninstaller view model: the shared engine (which also
// removes orphaned leftovers through the deletion engine), the application state's deletion mode and toasts, the savings
// ledger and the theme's sounds.

#include "shell/ToolServices.h"
#include "tools/uninstaller/AppUninstallerEngine.h"
#include "tools/uninstaller/UninstallerViewModel.h"

UninstallerViewModel::Dependencies UninstallerViewModel::Dependencies::standard() {
    Dependencies deps;
    deps.scanApps = [] { return AppUninstallerEngine::shared().scanInstalledApps(); };
    // The rule the engine lists and removes leftovers by.
    deps.leftoversRefusedNow = recheck::refusalsBy(AppUninstallerEngine::shared().environment().admitLeftover);
    deps.scanOrphans = [](const QList<InstalledAppInfo>& apps) {
        return AppUninstallerEngine::shared().scanOrphanedLeftovers(apps);
    };
    deps.uninstall = [](const InstalledAppInfo& app, DeletionMode mode, const platform::Consent& yes) {
        return AppUninstallerEngine::shared().uninstallApp(app, mode, yes);
    };
    deps.forceUninstall = [](const InstalledAppInfo& app, DeletionMode mode, const platform::Consent& yes,
                             const platform::Consent& forceYes) {
        return AppUninstallerEngine::shared().uninstallApp(app, mode, yes, forceYes);
    };
    // Orphans pass the same uninstall check as an application's own leftovers: the strict
    // cache-cleaning rules would refuse every settings or data folder they are made of.
    deps.removeOrphans = [](const QList<ScannedItem>& items, DeletionMode mode) {
        return AppUninstallerEngine::shared().removeLeftovers(items, mode);
    };
    deps.plan = [](const InstalledAppInfo& app) { return AppUninstallerEngine::shared().plan(app); };
    deps.checkedPlan = [](const InstalledAppInfo& app) { return AppUninstallerEngine::shared().checkedPlan(app); };
    deps.leftoverObstacle = [](const QString& path) { return AppUninstallerEngine::shared().leftoverObstacle(path); };
    deps.services = ToolServices::standard();
    return deps;
}
