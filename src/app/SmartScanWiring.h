// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application's own sources of the smart scan's items: its scanner, guard and deletion, the
// places the cleaners' AI and developer catalogues list (never system junk), the developer caches
// and the uninstaller's orphaned leftovers. Shared by the smart scan's registration and the tests
// that run it over a fixture home.

#include "tools/smartscan/SmartScanViewModel.h"
#include "tools/smartscan/SystemJunkTargets.h"

class AppUninstallerEngine;

namespace smartscan {

// The user's home folder, the machine's root, the user's id, the size scanner, the safety guard and
// the places the AI and developer catalogues list.
JunkScanContext standardJunkScanContext();

// The existing places under `home` that the AI-store and developer-cache catalogues list.
QStringList placesOfOtherCatalogues(const platform::BaseFolders& home);

// The smart scan's view-model dependencies over the shared services: scanners, deletion engine,
// the shell's toasts, ledger and metrics refresh; the orphaned leftovers from the shared
// uninstaller engine.
SmartScanViewModel::Dependencies standardDependencies();
// The same with the orphaned leftovers from `uninstaller` (kept alive by the caller), searched by
// the claims of everything installed, as the uninstaller's own list searches them.
SmartScanViewModel::Dependencies standardDependenciesWith(const AppUninstallerEngine& uninstaller);

}  // namespace smartscan
