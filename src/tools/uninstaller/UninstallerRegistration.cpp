// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/uninstaller/UninstallerRegistration.h"

#include "shell/AppState.h"
#include "shell/ToolRegistry.h"
#include "tools/uninstaller/AppUninstallerView.h"
#include "tools/uninstaller/UninstallerViewModel.h"

// Registers two factories under the uninstaller section: one for the view model and one for the
// screen.
void registerUninstaller() {
    auto& registry = ToolRegistry::shared();
    registry.registerViewModel(NavigationSection::uninstaller,
                               [](QObject* parent) { return new UninstallerViewModel(parent); });
    // The screen does not create its own view model; it fetches the one AppState holds for this
    // section. It returns null when there is none, or when that object is not an
    // UninstallerViewModel.
    registry.registerScreen(NavigationSection::uninstaller, [](QWidget* parent) -> QWidget* {
        auto* vm = qobject_cast<UninstallerViewModel*>(AppState::shared().viewModel(NavigationSection::uninstaller));
        return vm ? new AppUninstallerView(vm, {}, parent) : nullptr;
    });
}
