#include "tools/vitals/VitalsRegistration.h"

#include "shell/AppState.h"
#include "shell/ToolRegistry.h"
#include "tools/vitals/DADIvideView.h"
#include "tools/vitals/DADIvideViewModel.h"

void registerVitals() {
    auto& registry = ToolRegistry::shared();
    registry.registerViewModel(NavigationSection::dadIvide, [](QObject* parent) { return new DADIvideViewModel(parent); });
    registry.registerScreen(NavigationSection::dadIvide, [](QWidget* parent) -> QWidget* {
        auto* vm = qobject_cast<DADIvideViewModel*>(AppState::shared().dadIvideVM());
        return vm ? new DADIvideView(vm, &AppState::shared(), parent) : nullptr;
    });
}
