// SPDX-License-Identifier: GPL-3.0-or-later
// The application's own wiring of the cleaners: the user's home folder, the shared safety guard,
// the size scanner, the deletion engine and the application's tool services.


#include "core/SizeScanner.h"
#include "platform/Locations.h"
#include "platform/apps/AppIconLookup.h"
#include "shell/ToolServices.h"
#include "toolkit/AdmissionSource.h"
#include "tools/cleaners/AIAppsEngine.h"
#include "tools/cleaners/AIHubViewModel.h"
#include "tools/cleaners/BrowserCleanerViewModel.h"
#include "tools/cleaners/BrowserCleanerService.h"
#include "toolkit/CatalogueSupport.h"
#include "toolkit/CleanSelection.h"
#include "tools/cleaners/DeveloperCleanerEngine.h"
#include "tools/cleaners/DeveloperCleanerViewModel.h"

namespace {

// Each scan run judges its paths against one snapshot of the guard's context, taken as it begins.
catalogue::AdmissionSource guardAdmission() { return catalogue::AdmissionSource::catalogueRemoval(); }

// One walker sizes every row and judges all it holds, the walk the clean's own check makes.
catalogue::SizeFunction scannerSize() { return catalogue::removalMeasure(); }

// The user's cache, config and data folders as the environment gives them, read as each scan begins.
template <typename Engine>
Engine& withUserBaseFolders(Engine* engine) {
    engine->setBaseFolders([] { return platform::baseFolders(); });
    return *engine;
}

}  // namespace

DeveloperCleanerEngine& DeveloperCleanerEngine::shared() {
    static DeveloperCleanerEngine& engine = withUserBaseFolders(new DeveloperCleanerEngine(platform::homeDirectory(), guardAdmission()));
    return engine;
}

AIAppsEngine& AIAppsEngine::shared() {
    static AIAppsEngine& engine = withUserBaseFolders(new AIAppsEngine(
        platform::homeDirectory(), guardAdmission(), scannerSize(), AIAppsEngine::installedDesktopIcons()));
    return engine;
}

BrowserCleanerService& BrowserCleanerService::shared() {
    static BrowserCleanerService& service = withUserBaseFolders(new BrowserCleanerService(
        platform::homeDirectory(), guardAdmission(), scannerSize(),
        platform::baseFolders().cache + "/Harborstead"));
    return service;
}

DeveloperCleanerViewModel::Dependencies DeveloperCleanerViewModel::Dependencies::standard() {
    return {[] { return DeveloperCleanerEngine::shared().scanFullDeveloperEnvironment(); },
            catalogueClean(), ToolServices::standard(), recheck::refusalsBy(guardAdmission())};
}

AIHubViewModel::Dependencies AIHubViewModel::Dependencies::standard() {
    // The desktop's icon theme is read here, on the main thread; the files are found on workers.
    return {[] { return AIAppsEngine::shared().scan(); }, catalogueClean(), ToolServices::standard(),
            [search = platform::apps::IconSearch::current()](const AIItem& item) {
                return item.desktopIconKey.isEmpty() ? QString()
                                                     : platform::apps::cachedIconFileForKey(item.desktopIconKey, search);
            },
            recheck::refusalsBy(guardAdmission())};
}

BrowserCleanerViewModel::Dependencies BrowserCleanerViewModel::Dependencies::standard() {
    return {[] { return BrowserCleanerService::shared().scan(); }, catalogueClean(), ToolServices::standard(),
            recheck::refusalsBy(guardAdmission())};
}
