// SPDX-License-Identifier: GPL-3.0-or-later
// The application's own wiring of the maintenance tools: the user's folders, the command runner,
// the memory purge, the deletion engine and the safety guard.


#include "core/SizeScanner.h"
#include "core/SafetyGuard.h"
#include "core/TrashEngine.h"
#include "monitoring/processes/ProcessEngine.h"
#include "platform/CommandRunner.h"
#include "platform/Locations.h"
#include "platform/StandingLinks.h"
#include "platform/autostart/AutostartEntry.h"
#include "platform/processes/DesktopEntries.h"
#include "shell/AppState.h"
#include "tools/system/ExtensionsManagerService.h"
#include "tools/system/MaintenanceService.h"
#include "tools/system/StartupManagerService.h"

MaintenanceService::Environment MaintenanceService::Environment::standard() {
    Environment env;
    env.home = platform::homeDirectory();
    for (const platform::UserFolder folder : {platform::UserFolder::Downloads, platform::UserFolder::Documents}) {
        const QString path = platform::userFolder(folder);
        if (path.isEmpty())
            env.missingSweepFolders << MissingSweepFolder{platform::userFolderName(folder),
                                                          platform::userFolderSetAboveHome(folder)};
        else env.sweepRoots << path;
    }
    const platform::BaseFolders folders = platform::baseFolders(env.home);
    // Named where the cache folder really lives (a linked ~/.cache), so the clear reaches each
    // entry it lists without a link on the way.
    env.thumbnailsFolder = platform::atRealPlace(folders.cache, env.home) + "/thumbnails";
    env.dataFolder = folders.data;
    env.run = [](const platform::CommandRequest& request) { return platform::runCommand(request); };
    env.programExists = platform::programExists;
    env.purgeMemory = [] { return ProcessEngine::shared().purgeRAM().result(); };
    // The entries of the desktop's own thumbnail folder are regenerated on demand; the guard's
    // catalogue does not list that folder, so the engine's user override (which still refuses every
    // protected location) admits them. They go as every cache a cleaner lists goes: into the Trash
    // in the Trash mode, for good in the permanent mode the user chose as their standing answer.
    env.deleteThumbnails = [](const QList<ScannedItem>& items, DeletionMode mode) {
        return TrashEngine::shared().cleanItems(items, mode, /*allowUserOverride=*/true, /*dryRun=*/false);
    };
    // The sweep's listed entries go to the Trash as any clean's do; the engine judges each again
    // (the user override still refuses every protected location).
    env.trashSweepEntries = [](const QList<ScannedItem>& items) {
        return TrashEngine::shared().cleanItems(items, DeletionMode::moveToTrash, /*allowUserOverride=*/true,
                                                /*dryRun=*/false);
    };
    MaintenanceService::judgeSweepBy(env, SafetyGuard::shared());
    return env;
}

MaintenanceService& MaintenanceService::shared() {
    static MaintenanceService service(Environment::standard());
    return service;
}

ExtensionsManagerService& ExtensionsManagerService::shared() {
    // A linked add-on is measured as the link (removing it frees only the link), as the size
    // scanner measures every link.
    static ExtensionsManagerService& service = [] () -> ExtensionsManagerService& {
        auto* made = new ExtensionsManagerService(platform::homeDirectory(), [](const QByteArray& nativePath, int maxItems) {
            return SizeScanner::shared().measureForRemoval(nativePath, maxItems);
        }, {}, platform::baseFolders());
        // Listed by the admission of the engine the screen removes with.
        made->setRefusal(removalBy(TrashEngine::shared()));
        return *made;
    }();
    return service;
}

StartupManagerService::Environment StartupManagerService::Environment::standard() {
    Environment env;
    env.home = platform::homeDirectory();
    env.launchdFolders = {{env.home + "/Library/LaunchAgents", StartupItem::StartupType::userAgent},
                          {"/Library/LaunchAgents", StartupItem::StartupType::systemAgent},
                          {"/Library/LaunchDaemons", StartupItem::StartupType::daemon}};
    env.applicationFolders = {"/Applications", env.home + "/Applications"};
    const QString configHome = platform::baseFolders(env.home).config;
    env.userAutostartFolder = configHome + "/autostart";
    for (const QString& folder : platform::systemConfigFolders()) env.systemAutostartFolders << folder + "/autostart";
    env.userUnitFolder = configHome + "/systemd/user";
    env.systemUnitFolders = {"/etc/systemd/user", "/usr/local/lib/systemd/user", "/usr/lib/systemd/user",
                             "/lib/systemd/user"};
    env.run = [](const platform::CommandRequest& request) { return platform::runCommand(request); };
    env.programExists = platform::programExists;
    env.desktops = platform::autostart::currentDesktops();
    env.programFolders = platform::processes::programSearchFolders();
    return env;
}

StartupManagerService& StartupManagerService::shared() {
    static StartupManagerService service(Environment::standard());
    return service;
}

