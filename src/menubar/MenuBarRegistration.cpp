// SPDX-License-Identifier: GPL-3.0-or-later
#include "menubar/MenuBarRegistration.h"

#include "menubar/MenuBarCompanionView.h"
#include "shell/AppState.h"
#include "shell/ToolRegistry.h"
#include "toolkit/VitalsFeed.h"

// Registers a factory with the tool registry. Given a parent, it builds the companion over the
// shared app state, the standard environment and the vitals section's view model; the view model
// is null if that one is not a VitalsFeed.
void registerMenuBarCompanion() {
    ToolRegistry::shared().registerMenuBarCompanion([](QWidget* parent) -> QWidget* {
        auto* vm = qobject_cast<VitalsFeed*>(AppState::shared().viewModel(NavigationSection::vitals));
        return new MenuBarCompanionView(&AppState::shared(), vm, MenuBarCompanionView::Environment::standard(), parent);
    });
}
