#include "menubar/MenuBarRegistration.h"

#include "menubar/MenuBarCompanionView.h"
#include "shell/AppState.h"
#include "shell/ToolRegistry.h"
#include "tools/vitals/DADIvideViewModel.h"

void registerMenuBarCompanion() {
    ToolRegistry::shared().registerMenuBarCompanion([](QWidget* parent) -> QWidget* {
        auto* vm = qobject_cast<DADIvideViewModel*>(AppState::shared().dadIvideVM());
        return new MenuBarCompanionView(&AppState::shared(), vm, MenuBarCompanionView::Environment::standard(), parent);
    });
}
