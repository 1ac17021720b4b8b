// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/vitals/VitalsRegistration.h"

#include "shell/AppState.h"
#include "shell/ToolRegistry.h"
#include "tools/vitals/VitalsView.h"
#include "tools/vitals/VitalsViewModel.h"

// Registers two factories under the same navigation section. The screen factory does not build a
// view model; it fetches the one AppState holds for vitals, so the screen and the shell share one
// model.
void registerVitals() {
    auto& registry = ToolRegistry::shared();
    registry.registerViewModel(NavigationSection::vitals, [](QObject* parent) { return new VitalsViewModel(parent); });
    registry.registerScreen(NavigationSection::vitals, [](QWidget* parent) -> QWidget* {
        auto* vm = qobject_cast<VitalsViewModel*>(AppState::shared().viewModel(NavigationSection::vitals));
        // When AppState holds no VitalsViewModel for the section, the cast yields null and the
        // factory returns nullptr instead of a screen.
        return vm ? new VitalsView(vm, &AppState::shared(), parent) : nullptr;
    });
}
