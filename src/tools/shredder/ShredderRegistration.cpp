// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/shredder/ShredderRegistration.h"

#include "shell/AppState.h"
#include "shell/ToolRegistry.h"
#include "tools/shredder/ShredderScreenRules.h"
#include "tools/shredder/ShredderView.h"
#include "tools/shredder/ShredderViewModel.h"

// Three factories are registered under the shredder section. The screen factory does not build its
// own view model; it takes the one AppState already holds for that section.
void registerShredder() {
    auto& registry = ToolRegistry::shared();
    registry.registerViewModel(NavigationSection::shredder, [](QObject* parent) { return new ShredderViewModel(parent); });
    // The int argument is ignored, so the promise is the same text whatever value the registry
    // passes in.
    registry.registerPromise(NavigationSection::shredder, [](int) { return ShredderScreenRules::promise(); });
    registry.registerScreen(NavigationSection::shredder, [](QWidget* parent) -> QWidget* {
        auto* vm = qobject_cast<ShredderViewModel*>(AppState::shared().viewModel(NavigationSection::shredder));
        // If AppState has no view model for the section, or has one that is not a
        // ShredderViewModel, no screen is built and the registry receives nullptr.
        return vm ? new ShredderView(vm, parent) : nullptr;
    });
}
