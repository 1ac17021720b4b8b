// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/system/SystemRegistration.h"

#include "shell/AppState.h"
#include "shell/ToolRegistry.h"
#include "tools/system/ExtensionsManagerView.h"
#include "tools/system/ExtensionsManagerViewModel.h"
#include "tools/system/MaintenanceService.h"
#include "tools/system/MaintenanceView.h"
#include "tools/system/MaintenanceViewModel.h"
#include "tools/system/StartupManagerView.h"
#include "tools/system/StartupManagerViewModel.h"

// Registers the maintenance, extensions and startup sections with the shared tool registry in
// three kinds: a view-model factory for each section, a promise for the maintenance card, and a
// screen factory for each section. Each screen factory does not build a view model of its own. It
// fetches the one held by the shared app state for its section and casts it to the expected type,
// so a screen depends on the view model registered above for the same section. The promise hands
// the maintenance service's per-task availability check and the `names` argument to
// MaintenanceTasks::promise unchanged.
void registerSystemTools() {
    auto& registry = ToolRegistry::shared();
    registry.registerViewModel(NavigationSection::maintenance,
                               [](QObject* parent) { return new MaintenanceViewModel(parent); });
    registry.registerViewModel(NavigationSection::extensions,
                               [](QObject* parent) { return new ExtensionsManagerViewModel(parent); });
    registry.registerViewModel(NavigationSection::startup,
                               [](QObject* parent) { return new StartupManagerViewModel(parent); });

    // The card names only the routines this machine can run.
    registry.registerPromise(NavigationSection::maintenance, [](int names) {
        // The predicate is asked once per task, so the card lists only the routines the
        // maintenance service reports as available here.
        return MaintenanceTasks::promise(
            [](MaintenanceTaskID task) { return MaintenanceService::shared().isAvailable(task); }, names);
    });
    registry.registerScreen(NavigationSection::maintenance, [](QWidget* parent) -> QWidget* {
        auto* vm = qobject_cast<MaintenanceViewModel*>(AppState::shared().viewModel(NavigationSection::maintenance));
        // Yields no screen when the app state holds no view model of this type for the section.
        return vm ? new MaintenanceView(vm, parent) : nullptr;
    });
    registry.registerScreen(NavigationSection::extensions, [](QWidget* parent) -> QWidget* {
        auto* vm = qobject_cast<ExtensionsManagerViewModel*>(
            AppState::shared().viewModel(NavigationSection::extensions));
        return vm ? new ExtensionsManagerView(vm, parent) : nullptr;
    });
    registry.registerScreen(NavigationSection::startup, [](QWidget* parent) -> QWidget* {
        auto* vm = qobject_cast<StartupManagerViewModel*>(AppState::shared().viewModel(NavigationSection::startup));
        return vm ? new StartupManagerView(vm, parent) : nullptr;
    });
}
