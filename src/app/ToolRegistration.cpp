// SPDX-License-Identifier: GPL-3.0-or-later
// Every tool library offers one registration function (see shell/ToolRegistry.h); each is called
// here, one line per tool, before AppState creates the tool view models.

#include "app/ToolRegistration.h"

#include "app/SmartScanWiring.h"
#include "shell/hub/AllToolsHubView.h"
#include "onboarding/OnboardingRegistration.h"
#include "settings/SettingsRegistration.h"
#include "tools/cleaners/CleanerRegistration.h"
#include "tools/savings/SavingsRegistration.h"
#include "tools/uninstaller/UninstallerRegistration.h"
#include "tools/smartscan/SmartScanRegistration.h"
#include "tools/system/SystemRegistration.h"
#include "tools/shredder/ShredderRegistration.h"
#include "tools/files/FilesRegistration.h"
#include "tools/vitals/VitalsRegistration.h"
#include "menubar/MenuBarRegistration.h"
#include "tools/disklens/DiskLensRegistration.h"

void registerAllTools() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    registerToolsHub();
    registerCatalogueCleaners();
    registerSavingsScreen();
    registerUninstaller();
    registerSmartScan(smartscan::standardDependencies);
    registerSystemTools();
    registerShredder();
    registerFileTools();
    registerSettingsSheet();
    registerOnboardingWalkthrough();
    registerVitals();
    registerMenuBarCompanion();
    registerDiskLens();
}
