// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cleaners/CleanerRegistration.h"

#include "shell/AppState.h"
#include "shell/PermissionsManager.h"
#include "shell/ToolRegistry.h"
#include "tools/cleaners/AIAppsEngine.h"
#include "tools/cleaners/AIHubView.h"
#include "tools/cleaners/AIHubViewModel.h"
#include "tools/cleaners/BrowserCleanerView.h"
#include "tools/cleaners/BrowserCleanerViewModel.h"
#include "tools/cleaners/CleanerScreenRules.h"
#include "tools/cleaners/DeveloperCleanerEngine.h"
#include "tools/cleaners/DeveloperCleanerView.h"
#include "tools/cleaners/DeveloperCleanerViewModel.h"

// Gives the shared registry three things for each of the developer, AI hub and privacy sections: a
// view-model factory, a promise for its card and a screen factory.
void registerCatalogueCleaners() {
    auto& registry = ToolRegistry::shared();
    registry.registerViewModel(NavigationSection::developer,
                               [](QObject* parent) { return new DeveloperCleanerViewModel(parent); });
    registry.registerViewModel(NavigationSection::aiHub, [](QObject* parent) { return new AIHubViewModel(parent); });
    // The privacy section is the browser cleaner.
    registry.registerViewModel(NavigationSection::privacy,
                               [](QObject* parent) { return new BrowserCleanerViewModel(parent); });

    // The cards promise only the tools and browsers whose rows have a place on this system.
    registry.registerPromise(NavigationSection::developer, [](int names) { return DeveloperCleanerEngine::promise(names); });
    // Each promise callback passes its count of names straight on to the matching engine or rules
    // function.
    registry.registerPromise(NavigationSection::aiHub, [](int names) { return AIAppsEngine::promise(names); });
    registry.registerPromise(NavigationSection::privacy, [](int names) { return CleanerScreenRules::browserPromise(names); });

    // Screens do not build a view model: they take the one AppState holds for the section, and
    // qobject_cast yields null when it is missing or of another class, so the factory returns
    // nullptr instead of a view.
    registry.registerScreen(NavigationSection::developer, [](QWidget* parent) -> QWidget* {
        auto* vm = qobject_cast<DeveloperCleanerViewModel*>(AppState::shared().viewModel(NavigationSection::developer));
        return vm ? new DeveloperCleanerView(vm, parent) : nullptr;
    });
    registry.registerScreen(NavigationSection::aiHub, [](QWidget* parent) -> QWidget* {
        auto* vm = qobject_cast<AIHubViewModel*>(AppState::shared().viewModel(NavigationSection::aiHub));
        return vm ? new AIHubView(vm, parent) : nullptr;
    });
    registry.registerScreen(NavigationSection::privacy, [](QWidget* parent) -> QWidget* {
        auto* vm = qobject_cast<BrowserCleanerViewModel*>(AppState::shared().viewModel(NavigationSection::privacy));
        // The browser screen is also handed the shared PermissionsManager.
        return vm ? new BrowserCleanerView(vm, &PermissionsManager::shared(), parent) : nullptr;
    });
}
