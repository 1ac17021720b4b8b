// Every tool library offers one registration function (see shell/ToolRegistry.h); each is called
// here, one line per tool, before AppState creates the tool view models.

#include "app/ToolRegistration.h"

#include "shell/hub/AllToolsHubView.h"
#include "tools/cleaners/CleanerRegistration.h"
#include "tools/disklens/DiskLensRegistration.h"

void registerAllTools() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    registerToolsHub();
    registerCatalogueCleaners();
    registerDiskLens();
}
