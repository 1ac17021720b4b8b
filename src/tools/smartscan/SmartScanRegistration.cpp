// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/smartscan/SmartScanRegistration.h"

#include "shell/AppState.h"
#include "shell/ToolRegistry.h"
#include "tools/smartscan/SmartScanView.h"
#include "tools/smartscan/SmartScanViewModel.h"

// The view-model factory calls standardDependencies afresh for each view model it makes. The
// screen factory makes no view model of its own: it takes the one AppState holds for the section,
// and gives no screen when that one is missing or of another class.
void registerSmartScan(std::function<SmartScanViewModel::Dependencies()> standardDependencies) {
    auto& registry = ToolRegistry::shared();
    registry.registerViewModel(NavigationSection::smartScan, [standardDependencies](QObject* parent) {
        return new SmartScanViewModel(standardDependencies(), parent);
    });
    registry.registerScreen(NavigationSection::smartScan, [](QWidget* parent) -> QWidget* {
        auto* vm = qobject_cast<SmartScanViewModel*>(AppState::shared().viewModel(NavigationSection::smartScan));
        return vm ? new SmartScanView(vm, AppState::shared(), parent) : nullptr;
    });
}
