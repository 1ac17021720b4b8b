// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/files/FilesRegistration.h"

#include "shell/AppState.h"
#include "shell/ToolRegistry.h"
#include "tools/files/DuplicateFinderView.h"
#include "tools/files/DuplicateFinderViewModel.h"
#include "tools/files/LargeFilesView.h"
#include "tools/files/LargeFilesViewModel.h"

namespace {

// The screens name the deletion mode in force, so they hear when the user changes it.
template <class ViewModel>
ViewModel* followingDeletionMode(ViewModel* vm, QObject* parent) {
    // Only an AppState parent gets the connection; with any other parent the view model is
    // returned unconnected.
    if (auto* state = qobject_cast<AppState*>(parent))
        QObject::connect(state, &AppState::defaultDeletionModeChanged, vm, &ViewModel::deletionModeChanged);
    return vm;
}

}  // namespace

void registerFileTools() {
    auto& registry = ToolRegistry::shared();
    // Each screen factory later fetches its view model from AppState under the same section it was
    // registered for here.
    registry.registerViewModel(NavigationSection::duplicates, [](QObject* parent) {
        return followingDeletionMode(new DuplicateFinderViewModel(parent), parent);
    });
    registry.registerViewModel(NavigationSection::largeFiles, [](QObject* parent) {
        return followingDeletionMode(new LargeFilesViewModel(parent), parent);
    });
    registry.registerScreen(NavigationSection::duplicates, [](QWidget* parent) -> QWidget* {
        // If AppState holds no view model of this type for the section, no screen is made and the
        // factory returns nullptr.
        auto* vm = qobject_cast<DuplicateFinderViewModel*>(AppState::shared().viewModel(NavigationSection::duplicates));
        return vm ? new DuplicateFinderView(vm, parent) : nullptr;
    });
    registry.registerScreen(NavigationSection::largeFiles, [](QWidget* parent) -> QWidget* {
        auto* vm = qobject_cast<LargeFilesViewModel*>(AppState::shared().viewModel(NavigationSection::largeFiles));
        return vm ? new LargeFilesView(vm, parent) : nullptr;
    });
}
