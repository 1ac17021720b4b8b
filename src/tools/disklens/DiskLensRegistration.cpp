// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/disklens/DiskLensRegistration.h"

#include "shell/AppState.h"
#include "shell/ToolRegistry.h"
#include "tools/disklens/CenterStage.h"
#include "tools/disklens/DiskLensView.h"
#include "tools/disklens/DiskRightPanel.h"
#include "tools/disklens/DiskLensViewModel.h"

// Both factories are registered under the explore section; the screen does not build its own view
// model.
void registerDiskLens() {
    auto& registry = ToolRegistry::shared();
    registry.registerViewModel(NavigationSection::explore, [](QObject* parent) { return new DiskLensViewModel(parent); });
    registry.registerScreen(NavigationSection::explore, [](QWidget* parent) -> QWidget* {
        // The screen takes the view model that AppState already holds, and yields no screen when
        // that is missing or of another type.
        auto* vm = qobject_cast<DiskLensViewModel*>(AppState::shared().viewModel(NavigationSection::explore));
        if (!vm) return nullptr;
        auto* view = new DiskLensView(vm, RightPanelServices::standard(), parent);
        // Each receiver is a child of the view, so Qt drops these connections when the screen is
        // destroyed.
        QObject::connect(&AppState::shared(), &AppState::defaultDeletionModeChanged, view->centerStage(),
                         &CenterStage::rebuildDrawer);
        QObject::connect(&AppState::shared(), &AppState::defaultDeletionModeChanged, view->rightPanel(),
                         &DiskRightPanel::refresh);
        QObject::connect(&AppState::shared(), &AppState::systemMetricsChanged, view->rightPanel(),
                         &DiskRightPanel::refreshMetrics);
        return view;
    });
}
